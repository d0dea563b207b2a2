# The game is built as one static library per layer, bottom to top. A folder may include only
# the folders below it; bots and table sit side by side and include neither each other. The table
# model (model/) holds plain values: it includes only the rules and the engine's random streams.
# check_layers.cmake holds every source to that before anything compiles, so an upward include
# fails the build, and the same check runs as a test.
set(RUMMY_LAYERS engine platform store rules model motion services art ui bots table progress app)
# The layers each one links directly; the ones below those come along.
set(RUMMY_LAYER_BELOW_engine "")
set(RUMMY_LAYER_BELOW_platform engine)
set(RUMMY_LAYER_BELOW_store platform)
set(RUMMY_LAYER_BELOW_rules store)
set(RUMMY_LAYER_BELOW_model rules)
set(RUMMY_LAYER_BELOW_motion model)
set(RUMMY_LAYER_BELOW_services motion)
set(RUMMY_LAYER_BELOW_art services)
set(RUMMY_LAYER_BELOW_ui art)
set(RUMMY_LAYER_BELOW_bots ui)
set(RUMMY_LAYER_BELOW_table ui)
set(RUMMY_LAYER_BELOW_progress bots table)
set(RUMMY_LAYER_BELOW_app progress)

set(RUMMY_LAYER_CHECK_ARGS
  -DRUMMY_SRC=${CMAKE_SOURCE_DIR}/src
  -DRUMMY_LAYERS=engine:platform:store:rules:model:motion:services:art:ui:bots,table:progress:app
  -DRUMMY_PURE_LAYERS=model)

foreach(layer ${RUMMY_LAYERS})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/${layer}/*.cpp)
  list(FILTER sources EXCLUDE REGEX ".*/src/app/main\\.cpp$")
  set(target rummy_${layer})
  if(sources)
    add_library(${target} STATIC ${sources})
    set(scope PUBLIC)
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wno-unused-parameter)
    add_dependencies(${target} rummy_layer_check)
    if(NOT RUMMY_LAYER_PCH)
      rummy_precompile(${target})
      set(RUMMY_LAYER_PCH ${target})
    else()
      rummy_precompile(${target} REUSE_FROM ${RUMMY_LAYER_PCH})
    endif()
  else()
    # A layer with headers only, or none yet.
    add_library(${target} INTERFACE)
    set(scope INTERFACE)
  endif()
  foreach(below ${RUMMY_LAYER_BELOW_${layer}})
    target_link_libraries(${target} ${scope} rummy_${below})
  endforeach()
endforeach()

target_include_directories(rummy_engine PUBLIC ${CMAKE_SOURCE_DIR}/src)
target_link_libraries(rummy_engine PUBLIC
  PkgConfig::SDL2 PkgConfig::SQLITE3 PkgConfig::CURL nlohmann_json::nlohmann_json Threads::Threads)
# The asset folders are compiled into the one source that reads them (and the tests): a folder
# on every source's command line would make a clone in another folder miss the compiler cache.
if(EMSCRIPTEN)
  set(RUMMY_ASSET_DEFINITIONS
    RUMMY_SOURCE_ASSETS="${RUMMY_WEB_SOURCE_ASSETS}" RUMMY_BUILD_ASSETS="${RUMMY_WEB_BUILD_ASSETS}")
else()
  set(RUMMY_ASSET_DEFINITIONS
    RUMMY_SOURCE_ASSETS="${CMAKE_SOURCE_DIR}/assets"
    RUMMY_BUILD_ASSETS="${CMAKE_BINARY_DIR}/assets")
endif()
set_property(SOURCE ${CMAKE_SOURCE_DIR}/src/engine/asset_paths.cpp APPEND PROPERTY
  COMPILE_DEFINITIONS ${RUMMY_ASSET_DEFINITIONS})

# Every source checked before any layer compiles.
file(GLOB_RECURSE RUMMY_ALL_SOURCES CONFIGURE_DEPENDS
  ${CMAKE_SOURCE_DIR}/src/*.cpp ${CMAKE_SOURCE_DIR}/src/*.h)
set(RUMMY_LAYER_STAMP ${CMAKE_BINARY_DIR}/layers.checked)
add_custom_command(
  OUTPUT ${RUMMY_LAYER_STAMP}
  COMMAND ${CMAKE_COMMAND} ${RUMMY_LAYER_CHECK_ARGS} -P ${CMAKE_SOURCE_DIR}/cmake/check_layers.cmake
  COMMAND ${CMAKE_COMMAND} -E touch ${RUMMY_LAYER_STAMP}
  DEPENDS ${RUMMY_ALL_SOURCES} ${CMAKE_SOURCE_DIR}/cmake/check_layers.cmake
  COMMENT "Checking that every folder includes only the layers below it"
  VERBATIM)
add_custom_target(rummy_layer_check DEPENDS ${RUMMY_LAYER_STAMP})

# The whole game, for the program, the tools, the tests and the benchmarks.
add_library(rummy_core INTERFACE)
target_link_libraries(rummy_core INTERFACE rummy_app)

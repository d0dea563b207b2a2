# The browser build (Emscripten). The libraries come from scripts/web-libs.sh's prefix; the
# pictures, sounds, screen texts and goals are made by the native build's own generators
# (RUMMY_NATIVE_BUILD), since they run at build time on this machine.
set(RUMMY_WEB_LIBS "" CACHE PATH "Install prefix of the libraries built by scripts/web-libs.sh")
set(RUMMY_NATIVE_BUILD "${CMAKE_SOURCE_DIR}/build/default" CACHE PATH
    "A native build tree whose generators have run (assets/, generated/)")
if(NOT EXISTS "${RUMMY_WEB_LIBS}/.done")
  message(FATAL_ERROR "RUMMY_WEB_LIBS (${RUMMY_WEB_LIBS}) holds no finished library build: "
                      "run scripts/web.sh, or scripts/web-libs.sh and pass its prefix")
endif()
foreach(f generated/localization_table.cpp icons/.generated generated/progress/goals_data_json.h
          assets/cards/.generated assets/cards/.generated_ui assets/sounds/Ding.wav)
  if(NOT EXISTS "${RUMMY_NATIVE_BUILD}/${f}")
    message(FATAL_ERROR "${RUMMY_NATIVE_BUILD}/${f} is missing: build the native generators "
                        "first (scripts/web.sh does)")
  endif()
endforeach()

# The same target names the native build gets from pkg-config, so the layers link alike.
set(lib ${RUMMY_WEB_LIBS}/lib)
add_library(PkgConfig::SDL2 INTERFACE IMPORTED)
target_include_directories(PkgConfig::SDL2 INTERFACE
  ${RUMMY_WEB_LIBS}/include ${RUMMY_WEB_LIBS}/include/SDL2)
target_link_libraries(PkgConfig::SDL2 INTERFACE
  ${lib}/libSDL2_ttf.a ${lib}/libSDL2_image.a ${lib}/libSDL2_mixer.a
  ${lib}/libharfbuzz.a ${lib}/libfreetype.a ${lib}/libSDL2.a)
add_library(PkgConfig::SQLITE3 INTERFACE IMPORTED)
target_include_directories(PkgConfig::SQLITE3 INTERFACE ${RUMMY_WEB_LIBS}/include)
target_link_libraries(PkgConfig::SQLITE3 INTERFACE ${lib}/libsqlite3.a)
# The browser's fetch stands in for libcurl (platform/http.cpp).
add_library(PkgConfig::CURL INTERFACE IMPORTED)
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
target_include_directories(nlohmann_json::nlohmann_json INTERFACE ${RUMMY_WEB_LIBS}/include)
add_library(Threads::Threads INTERFACE IMPORTED)

# Exceptions as WebAssembly's own; the routines hand over by tail call (engine/routine.h).
add_compile_options(-fwasm-exceptions -mtail-call)
add_link_options(-fwasm-exceptions -mtail-call)

# The page's files, as the game finds them: the drawn pictures and sounds, the source assets and
# the fonts the game otherwise takes from the system.
set(RUMMY_WEB_BUILD_ASSETS /assets)
set(RUMMY_WEB_SOURCE_ASSETS /assets-src)

function(rummy_web_program target)
  set(out ${CMAKE_BINARY_DIR}/web)
  set(fonts "")
  foreach(face NotoSans-Regular NotoSans-Bold NotoSansDevanagari-Regular NotoSansDevanagari-Bold
               NotoSansGujarati-Regular NotoSansGujarati-Bold)
    list(APPEND fonts
         "SHELL:--preload-file /usr/share/fonts/truetype/noto/${face}.ttf@/assets-src/fonts/${face}.ttf")
  endforeach()
  foreach(face DejaVuSans DejaVuSans-Bold)
    list(APPEND fonts
         "SHELL:--preload-file /usr/share/fonts/truetype/dejavu/${face}.ttf@/assets-src/fonts/${face}.ttf")
  endforeach()
  # CMake would mangle the '$' of a JS library name on the command line, so it goes in a file.
  file(WRITE ${CMAKE_BINARY_DIR}/web_link.rsp
       "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=['$autoResumeAudioContext','$dynCall']\n")
  set_target_properties(${target} PROPERTIES OUTPUT_NAME rummy SUFFIX .js
                        RUNTIME_OUTPUT_DIRECTORY ${out})
  target_link_options(${target} PRIVATE
    -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=134217728 -sTOTAL_STACK=5242880
    -sENVIRONMENT=web -sFETCH=1 -lidbfs.js -sFORCE_FILESYSTEM=1
    "-sEXPORTED_RUNTIME_METHODS=['FS','ccall','UTF8ToString']" -sEXIT_RUNTIME=0
    "-sEXPORTED_FUNCTIONS=['_main','_malloc','_free','_rummy_find','_rummy_pref','_rummy_gallery_chosen','_rummy_back_key','_rummy_type_text',
    '_rummy_page_closing','_rummy_in_background',
    '_rummy_records','_rummy_targets']"
    "SHELL:--pre-js ${CMAKE_SOURCE_DIR}/web/pre.js"
    "@${CMAKE_BINARY_DIR}/web_link.rsp"
    "SHELL:--preload-file ${RUMMY_NATIVE_BUILD}/assets@/assets"
    "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/assets@/assets-src"
    ${fonts}
    "SHELL:--exclude-file *.md" "SHELL:--exclude-file *sheet.png" "SHELL:--exclude-file *.tmp")
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS
    ${CMAKE_SOURCE_DIR}/web/pre.js ${RUMMY_NATIVE_BUILD}/assets/cards/.generated
    ${RUMMY_NATIVE_BUILD}/assets/cards/.generated_ui)
  # The page around the program, its manifest and icons, and the service worker that caches
  # every file of the finished folder: it runs after everything else that writes into ${out}
  # (a target that adds files there must come before it: add_dependencies(rummy_web_page ...)).
  # Node is Emscripten's own (its toolchain file finds it).
  if(NOT NODE_JS_EXECUTABLE)
    message(FATAL_ERROR "no node found by the Emscripten toolchain (install-deps.sh --web)")
  endif()
  add_custom_target(rummy_web_page ALL
    COMMAND ${NODE_JS_EXECUTABLE} ${CMAKE_SOURCE_DIR}/web/page_build.mjs ${out}
            ${CMAKE_SOURCE_DIR}/assets/localization/strings.tsv ${RUMMY_NATIVE_BUILD}/icons
    COMMENT "The page and its service worker"
    VERBATIM)
  add_dependencies(rummy_web_page ${target})
endfunction()

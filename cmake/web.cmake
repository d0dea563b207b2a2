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

# The page's files, as the game finds them: the drawn pictures and sounds at /assets, the source
# assets at /assets-src and the fonts the game otherwise takes from the system in
# /assets-src/fonts. scripts/web-pack.py makes them smaller (pictures quantised, fonts cut to the
# letters the texts use) and splits them: the first load (web/first-load.txt: what the loading
# screen and the menu need) is preloaded with the program, the rest is rummy-later.data, which
# the page fetches once the game runs (web/pre.js). load.json beside the page lists both loads.
set(RUMMY_WEB_BUILD_ASSETS /assets)
set(RUMMY_WEB_SOURCE_ASSETS /assets-src)
# The first load's limit over the wire (gzip'd, as a server sends it); the build fails above it.
set(RUMMY_WEB_FIRST_LOAD_LIMIT 8000000 CACHE STRING "Bytes the browser build's first load may take, gzip'd")
find_program(RUMMY_WEB_PYTHON python3 PATHS /usr/bin NO_DEFAULT_PATH)
find_program(RUMMY_PNGQUANT pngquant)
if(NOT RUMMY_WEB_PYTHON OR NOT RUMMY_PNGQUANT)
  message(FATAL_ERROR "the browser build needs /usr/bin/python3 with fontTools and pngquant: "
                      "run scripts/install-deps.sh")
endif()
execute_process(COMMAND ${RUMMY_WEB_PYTHON} -c "import fontTools.subset"
                RESULT_VARIABLE fonttools_missing OUTPUT_QUIET ERROR_QUIET)
if(fonttools_missing)
  message(FATAL_ERROR "${RUMMY_WEB_PYTHON} has no fontTools (python3-fonttools): run scripts/install-deps.sh")
endif()

function(rummy_web_program target)
  set(out ${CMAKE_BINARY_DIR}/web)
  set(pack ${CMAKE_BINARY_DIR}/pack)
  set(fonts "")
  foreach(face NotoSans-Regular NotoSans-Bold NotoSansDevanagari-Regular NotoSansDevanagari-Bold
               NotoSansGujarati-Regular NotoSansGujarati-Bold)
    list(APPEND fonts --font ${face}.ttf=/usr/share/fonts/truetype/noto/${face}.ttf)
  endforeach()
  foreach(face DejaVuSans DejaVuSans-Bold)
    list(APPEND fonts --font ${face}.ttf=/usr/share/fonts/truetype/dejavu/${face}.ttf)
  endforeach()
  # The fonts keep the letters of every text: the source assets and the sources' literals.
  file(GLOB_RECURSE texts CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/*
       ${CMAKE_SOURCE_DIR}/src/*.cpp ${CMAKE_SOURCE_DIR}/src/*.h)
  add_custom_command(
    OUTPUT ${pack}/.packed
    COMMAND ${RUMMY_WEB_PYTHON} ${CMAKE_SOURCE_DIR}/scripts/web-pack.py pack
            --native-assets ${RUMMY_NATIVE_BUILD}/assets --source-assets ${CMAKE_SOURCE_DIR}/assets
            --src ${CMAKE_SOURCE_DIR}/src --first ${CMAKE_SOURCE_DIR}/web/first-load.txt
            --pngquant ${RUMMY_PNGQUANT} ${fonts} --out ${pack} --stamp ${pack}/.packed
    DEPENDS ${CMAKE_SOURCE_DIR}/scripts/web-pack.py ${CMAKE_SOURCE_DIR}/web/first-load.txt
            ${RUMMY_NATIVE_BUILD}/assets/cards/.generated ${RUMMY_NATIVE_BUILD}/assets/cards/.generated_ui
            ${RUMMY_NATIVE_BUILD}/assets/sounds/Ding.wav ${texts}
    COMMENT "Packing the browser build's pictures, sounds, texts and fonts"
    VERBATIM)
  add_custom_target(rummy_web_pack DEPENDS ${pack}/.packed)
  add_dependencies(${target} rummy_web_pack)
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
    "SHELL:--preload-file ${pack}/first@/")
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS
    ${CMAKE_SOURCE_DIR}/web/pre.js ${pack}/.packed)
  # The page around the program, its manifest and icons, and the service worker that caches
  # every file of the finished folder: it runs after everything else that writes into ${out}
  # (a target that adds files there must come before it: add_dependencies(rummy_web_page ...)).
  # Between the page and its worker: the later load beside the page, then the list of both loads
  # with the first load's size check (load.json, which the worker then keeps too).
  # Node is Emscripten's own (its toolchain file finds it).
  if(NOT NODE_JS_EXECUTABLE)
    message(FATAL_ERROR "no node found by the Emscripten toolchain (install-deps.sh --web)")
  endif()
  add_custom_target(rummy_web_page ALL
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${pack}/rummy-later.data ${pack}/rummy-later.json ${out}/
    COMMAND ${NODE_JS_EXECUTABLE} ${CMAKE_SOURCE_DIR}/web/page_build.mjs ${out}
            ${CMAKE_SOURCE_DIR}/assets/localization/strings.tsv ${RUMMY_NATIVE_BUILD}/icons
    COMMAND ${RUMMY_WEB_PYTHON} ${CMAKE_SOURCE_DIR}/scripts/web-pack.py manifest
            --web-dir ${out} --limit ${RUMMY_WEB_FIRST_LOAD_LIMIT}
    COMMAND ${NODE_JS_EXECUTABLE} ${CMAKE_SOURCE_DIR}/web/page_build.mjs --worker ${out}
    COMMENT "The page, the list of its loads and its service worker"
    VERBATIM)
  add_dependencies(rummy_web_page ${target})
endfunction()

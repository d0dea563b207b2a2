# The Debian package end to end, without installing it on the machine: cpack builds the .deb,
# dpkg-deb unpacks it into a scratch folder, and the game plays from there with the build
# tree's folders out of reach. Run by ctest (label "package") with:
#   BUILD_DIR SOURCE_DIR SCRATCH CPACK APP_ID FONT_PACKAGES DESKTOP_FILE_VALIDATE APPSTREAMCLI
#   LINTIAN

cmake_policy(VERSION 3.25)

function(fail what)
  message(FATAL_ERROR "package test: ${what}")
endfunction()

# Runs a command; stops the test with its output when it fails. OUT receives stdout + stderr.
function(run_checked out)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE rc OUTPUT_VARIABLE o ERROR_VARIABLE e)
  if(NOT rc EQUAL 0)
    string(REPLACE ";" " " cmd "${ARGN}")
    fail("`${cmd}` exited with ${rc}:\n${o}${e}")
  endif()
  set(${out} "${o}${e}" PARENT_SCOPE)
endfunction()

file(REMOVE_RECURSE ${SCRATCH})
file(MAKE_DIRECTORY ${SCRATCH})

# 1. The package.
run_checked(log ${CPACK} -G DEB --config ${BUILD_DIR}/CPackConfig.cmake -B ${SCRATCH}/out)
file(GLOB debs ${SCRATCH}/out/*.deb)
list(LENGTH debs n)
if(NOT n EQUAL 1)
  fail("expected one .deb in ${SCRATCH}/out, found ${n}:\n${log}")
endif()

# 2. Its dependencies: the package of every library the game links (dpkg-shlibdeps' work),
# and the fonts it opens by path.
run_checked(depends dpkg-deb -f ${debs} Depends)
run_checked(dynamic objdump -p ${BUILD_DIR}/rummy)
run_checked(resolved ldd ${BUILD_DIR}/rummy)
string(REGEX MATCHALL "NEEDED +[^\n]+" needed "${dynamic}")
set(wanted ${FONT_PACKAGES})
string(REPLACE ", " ";" wanted "${wanted}")
foreach(line ${needed})
  string(REGEX REPLACE "NEEDED +" "" soname "${line}")
  string(STRIP "${soname}" soname)
  string(REGEX REPLACE "([][+.*()^$?|\\])" "\\\\\\1" pattern "${soname}")
  string(REGEX MATCH "${pattern} => ([^ ]+)" hit "${resolved}")
  if(NOT hit)
    fail("ldd does not resolve ${soname}")
  endif()
  set(path ${CMAKE_MATCH_1})
  # Merged /usr: dpkg knows each file under one of its two names.
  string(REGEX REPLACE "^/usr/" "/" other "${path}")
  if(other STREQUAL path)
    set(other /usr${path})
  endif()
  execute_process(COMMAND dpkg -S ${path} RESULT_VARIABLE rc OUTPUT_VARIABLE owner ERROR_QUIET)
  if(NOT rc EQUAL 0)
    execute_process(COMMAND dpkg -S ${other} RESULT_VARIABLE rc OUTPUT_VARIABLE owner ERROR_QUIET)
  endif()
  if(NOT rc EQUAL 0)
    fail("no Debian package holds ${path} (${soname})")
  endif()
  string(REGEX REPLACE "[:,].*" "" owner "${owner}")
  list(APPEND wanted ${owner})
endforeach()
list(REMOVE_DUPLICATES wanted)
# "a (>= 1), b | c" -> a;b;c
string(REGEX REPLACE "\\([^)]*\\)" "" named "${depends}")
string(REGEX REPLACE "[ \n]" "" named "${named}")
string(REGEX REPLACE "[,|]" ";" named "${named}")
foreach(want ${wanted})
  if(NOT want IN_LIST named)
    fail("Depends lacks ${want}: ${depends}")
  endif()
endforeach()

# 3. Unpacked, the tree holds everything the game and the desktop need.
set(root ${SCRATCH}/root)
run_checked(ignored dpkg-deb -x ${debs} ${root})
set(share ${root}/usr/share)
foreach(f usr/games/rummy usr/share/rummy/assets/cards/manifest.json
          usr/share/rummy/assets/cards/ui_manifest.json usr/share/rummy/assets/sounds/Ding.wav
          usr/share/rummy/assets/icon.png
          usr/share/applications/${APP_ID}.desktop usr/share/metainfo/${APP_ID}.metainfo.xml
          usr/share/icons/hicolor/256x256/apps/${APP_ID}.png
          usr/share/icons/hicolor/48x48/apps/${APP_ID}.png
          usr/games/rummy-tool usr/share/man/man6/rummy.6.gz usr/share/man/man6/rummy-tool.6.gz
          usr/share/doc/rummy/copyright usr/share/doc/rummy/changelog.gz)
  if(NOT EXISTS ${root}/${f})
    fail("the package lacks /${f}")
  endif()
endforeach()
file(GLOB_RECURSE built RELATIVE ${BUILD_DIR}/assets ${BUILD_DIR}/assets/*.png ${BUILD_DIR}/assets/*.wav)
list(FILTER built EXCLUDE REGEX "(contact|ui)_sheet\\.png$")
foreach(f ${built})
  if(NOT EXISTS ${share}/rummy/assets/${f})
    fail("the package lacks the drawn file ${f}")
  endif()
endforeach()

# 4. The desktop entry and the metainfo pass their validators.
if(NOT DESKTOP_FILE_VALIDATE OR NOT APPSTREAMCLI)
  fail("desktop-file-validate or appstreamcli is missing: run scripts/install-deps.sh")
endif()
run_checked(ignored ${DESKTOP_FILE_VALIDATE} ${share}/applications/${APP_ID}.desktop)
run_checked(ignored ${APPSTREAMCLI} validate --no-net --pedantic
            ${share}/metainfo/${APP_ID}.metainfo.xml)

# 5. lintian at its default level: no error, no warning.
if(NOT LINTIAN)
  fail("lintian is missing: run scripts/install-deps.sh")
endif()
execute_process(COMMAND ${LINTIAN} --tag-display-limit 0 ${debs}
                RESULT_VARIABLE rc OUTPUT_VARIABLE o ERROR_VARIABLE e)
string(REGEX MATCHALL "(^|\n)[EW]: [^\n]+" complaints "${o}")
if(complaints OR NOT rc EQUAL 0)
  fail("lintian (status ${rc}):\n${o}${e}")
endif()

# 6. The unpacked game plays on its own files: no variable points it elsewhere.
set(game env -u RUMMY_ASSETS_DIR -u RUMMY_ASSET_DIR -u RUMMY_FONT_DIR
    SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy ${root}/usr/games/rummy)
run_checked(out ${game} --headless --frames 60 --data-dir ${SCRATCH}/data)
if(out MATCHES "cannot (load|open)")
  fail("the unpacked game missed a file:\n${out}")
endif()

# 7. Screenshots of the menu and the table, from the unpacked tree and from the build tree with
# the same seed: the same pictures mean the package's pictures and fonts were found.
foreach(scene MainMenu Game)
  foreach(tree installed build)
    if(tree STREQUAL "installed")
      set(program ${game})
    else()
      set(program env SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy ${BUILD_DIR}/rummy)
    endif()
    set(shot ${SCRATCH}/${scene}_${tree}.png)
    file(WRITE ${SCRATCH}/${scene}_${tree}.txt "wait 5\nscreenshot ${shot}\n")
    run_checked(out ${program} --headless --scene ${scene} --seed 7
                --data-dir ${SCRATCH}/data_${scene}_${tree} --script ${SCRATCH}/${scene}_${tree}.txt)
    if(out MATCHES "cannot (load|open)")
      fail("the ${tree} game missed a file:\n${out}")
    endif()
    if(NOT EXISTS ${shot})
      fail("no screenshot ${shot}")
    endif()
    file(SHA256 ${shot} sum_${tree})
  endforeach()
  if(NOT sum_installed STREQUAL sum_build)
    fail("the unpacked game draws ${scene} differently from the build tree: compare ${SCRATCH}/${scene}_installed.png and ${SCRATCH}/${scene}_build.png")
  endif()
endforeach()
message(STATUS "package test: ${debs} unpacked, validated and played")
# Kept only when the test fails, for a look at what went wrong.
file(REMOVE_RECURSE ${SCRATCH})

# Installing and packaging: `cmake --install` lays the game out the standard way and
# `cpack -G DEB` wraps that tree in a Debian package. The game finds its files beside itself
# (<prefix>/games/rummy reads <prefix>/share/rummy), so any prefix works, and the build tree still
# runs on its own folders.
#
#   games/rummy, games/rummy-tool   (Debian's place for the programs of a game)
#   share/rummy/assets/   what the art and sound programs draw here, and the source assets/
#   share/rummy/data/     the source data/ folder
#   share/applications/, share/metainfo/, share/icons/hicolor/   the desktop entry
#   share/man/man6/       the two manual pages
#   share/doc/rummy/      the copyright file and the changelog
#
# Folders are installed whole, so files added to them later need no edit here.
include(GNUInstallDirs)

set(RUMMY_APP_ID "org.rummy13.rummy")
set(RUMMY_SHARE_DIR ${CMAKE_INSTALL_DATADIR}/rummy)
set(RUMMY_GAMES_DIR games)
set(RUMMY_MAINTAINER "Rummy developers <maintainers@users.noreply.c-seed-329616b1.example>"
  CACHE STRING "The package's maintainer, as Name <address>")
set(RUMMY_VERSION ${PROJECT_VERSION})
# Debian's font packages that hold the faces the game looks for (see engine/sdl/text.cpp).
set(RUMMY_FONT_PACKAGES "fonts-noto-core, fonts-dejavu-core")

# The icon, drawn at build time like the rest of the art.
find_package(ZLIB REQUIRED)
set(RUMMY_ICON_DIR ${CMAKE_BINARY_DIR}/icons)
add_executable(gen_icon ${CMAKE_SOURCE_DIR}/tools/gen_art/icon_main.cpp
  $<TARGET_OBJECTS:gen_art_common>)
target_include_directories(gen_icon PRIVATE ${CMAKE_SOURCE_DIR}/src ${CMAKE_SOURCE_DIR}/tools/gen_art)
target_compile_options(gen_icon PRIVATE -Wall -Wextra -Wno-unused-parameter -O3)
target_compile_definitions(gen_icon PRIVATE RUMMY_APP_ID="${RUMMY_APP_ID}")
target_link_libraries(gen_icon PRIVATE
  PkgConfig::SDL2 ZLIB::ZLIB nlohmann_json::nlohmann_json Threads::Threads)
add_custom_command(
  OUTPUT ${RUMMY_ICON_DIR}/.generated
  COMMAND ${CMAKE_COMMAND} -E env SDL_VIDEODRIVER=dummy ASAN_OPTIONS=detect_leaks=0
          $<TARGET_FILE:gen_icon> --out ${RUMMY_ICON_DIR} --stamp ${RUMMY_ICON_DIR}/.generated
  # The window's own icon, read from the assets like every other picture.
  COMMAND ${CMAKE_COMMAND} -E copy ${RUMMY_ICON_DIR}/hicolor/128x128/apps/${RUMMY_APP_ID}.png
          ${CMAKE_BINARY_DIR}/assets/icon.png
  DEPENDS gen_icon
  COMMENT "Drawing the icon into ${RUMMY_ICON_DIR}"
  VERBATIM)
add_custom_target(gen_icon_assets ALL DEPENDS ${RUMMY_ICON_DIR}/.generated)
add_dependencies(rummy gen_icon_assets)

configure_file(${CMAKE_SOURCE_DIR}/packaging/rummy.desktop.in
  ${CMAKE_BINARY_DIR}/packaging/${RUMMY_APP_ID}.desktop @ONLY)
configure_file(${CMAKE_SOURCE_DIR}/packaging/rummy.metainfo.xml.in
  ${CMAKE_BINARY_DIR}/packaging/${RUMMY_APP_ID}.metainfo.xml @ONLY)

install(TARGETS rummy RUNTIME DESTINATION ${RUMMY_GAMES_DIR})
if(TARGET rummy-tool)
  install(TARGETS rummy-tool RUNTIME DESTINATION ${RUMMY_GAMES_DIR})
endif()

# The manual pages and the changelog, compressed as Debian wants them (no name, no time).
set(RUMMY_DOC_OUT ${CMAKE_BINARY_DIR}/packaging/doc)
set(RUMMY_DOC_FILES "")
foreach(doc rummy.6 rummy-tool.6 changelog)
  configure_file(${CMAKE_SOURCE_DIR}/packaging/${doc} ${RUMMY_DOC_OUT}/src/${doc} @ONLY)
  add_custom_command(
    OUTPUT ${RUMMY_DOC_OUT}/${doc}.gz
    COMMAND ${CMAKE_COMMAND} -DIN=${RUMMY_DOC_OUT}/src/${doc} -DOUT=${RUMMY_DOC_OUT}/${doc}.gz
            -P ${CMAKE_SOURCE_DIR}/packaging/gzip_doc.cmake
    DEPENDS ${RUMMY_DOC_OUT}/src/${doc} ${CMAKE_SOURCE_DIR}/packaging/gzip_doc.cmake
    VERBATIM)
  list(APPEND RUMMY_DOC_FILES ${RUMMY_DOC_OUT}/${doc}.gz)
endforeach()
add_custom_target(rummy_docs ALL DEPENDS ${RUMMY_DOC_FILES})
configure_file(${CMAKE_SOURCE_DIR}/packaging/copyright ${RUMMY_DOC_OUT}/copyright @ONLY)
install(FILES ${RUMMY_DOC_OUT}/rummy.6.gz ${RUMMY_DOC_OUT}/rummy-tool.6.gz
  DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES ${RUMMY_DOC_OUT}/copyright ${RUMMY_DOC_OUT}/changelog.gz
  DESTINATION ${CMAKE_INSTALL_DOCDIR})
# The review sheets and the build's stamps are for us, not for players.
install(DIRECTORY ${CMAKE_BINARY_DIR}/assets/ DESTINATION ${RUMMY_SHARE_DIR}/assets
  PATTERN ".*" EXCLUDE
  PATTERN "*.tmp" EXCLUDE
  PATTERN "contact_sheet.png" EXCLUDE
  PATTERN "ui_sheet.png" EXCLUDE)
# Notes for translators and artists (*.md) stay in the source tree.
install(DIRECTORY ${CMAKE_SOURCE_DIR}/assets/ DESTINATION ${RUMMY_SHARE_DIR}/assets OPTIONAL
  PATTERN ".*" EXCLUDE
  PATTERN "*.md" EXCLUDE)
install(DIRECTORY ${CMAKE_SOURCE_DIR}/data/ DESTINATION ${RUMMY_SHARE_DIR}/data OPTIONAL
  PATTERN ".*" EXCLUDE)
install(DIRECTORY ${RUMMY_ICON_DIR}/hicolor DESTINATION ${CMAKE_INSTALL_DATADIR}/icons
  PATTERN ".*" EXCLUDE)
install(FILES ${CMAKE_BINARY_DIR}/packaging/${RUMMY_APP_ID}.desktop
  DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_BINARY_DIR}/packaging/${RUMMY_APP_ID}.metainfo.xml
  DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# cpack -G DEB (run in the build folder).
set(CPACK_GENERATOR "DEB")
set(CPACK_PACKAGE_NAME "rummy")
set(CPACK_PACKAGE_VENDOR "Rummy developers")
set(CPACK_PACKAGE_CONTACT "${RUMMY_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "13-card rummy against computer opponents")
set(CPACK_PACKAGE_DESCRIPTION [[
An offline 13-card rummy game: one player against one to three computer
opponents, with a coin purse, stake tables and an interface in English, Hindi
and Gujarati.]])
set(CPACK_PACKAGE_INSTALL_DIRECTORY "rummy")
set(CPACK_PACKAGING_INSTALL_PREFIX "/usr")
set(CPACK_STRIP_FILES TRUE)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION "games")
set(CPACK_DEBIAN_PACKAGE_PRIORITY "optional")
# The libraries come from dpkg-shlibdeps; the fonts are opened by path, so name them here.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "${RUMMY_FONT_PACKAGES}")
set(CPACK_DEBIAN_COMPRESSION_TYPE "gzip")
include(CPack)

# The package test: builds the .deb, unpacks it and plays from the unpacked tree.
if(RUMMY_BUILD_TESTS)
  find_program(RUMMY_DESKTOP_FILE_VALIDATE desktop-file-validate)
  find_program(RUMMY_APPSTREAMCLI appstreamcli)
  find_program(RUMMY_LINTIAN lintian)
  add_test(NAME package.deb
    COMMAND ${CMAKE_COMMAND}
      -DBUILD_DIR=${CMAKE_BINARY_DIR}
      -DSOURCE_DIR=${CMAKE_SOURCE_DIR}
      -DSCRATCH=${CMAKE_BINARY_DIR}/package_test
      -DCPACK=${CMAKE_CPACK_COMMAND}
      -DAPP_ID=${RUMMY_APP_ID}
      -DFONT_PACKAGES=${RUMMY_FONT_PACKAGES}
      -DDESKTOP_FILE_VALIDATE=${RUMMY_DESKTOP_FILE_VALIDATE}
      -DAPPSTREAMCLI=${RUMMY_APPSTREAMCLI}
      -DLINTIAN=${RUMMY_LINTIAN}
      -P ${CMAKE_SOURCE_DIR}/packaging/package_test.cmake)
  # The longest test: started first (COST), so that it does not run alone at the end.
  set_tests_properties(package.deb PROPERTIES LABELS "package" TIMEOUT 300 COST 1000)
endif()

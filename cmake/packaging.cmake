# Installing and packaging: `cmake --install` lays the game out the standard way and
# `cpack -G DEB` wraps that tree in a Debian package. The game finds its files beside itself
# (<prefix>/bin/rummy reads <prefix>/share/rummy), so any prefix works, and the build tree still
# runs on its own folders.
#
#   bin/rummy, bin/rummy-tool
#   share/rummy/assets/   what the art and sound programs draw here, and the source assets/
#   share/rummy/data/     the source data/ folder
#   share/applications/, share/metainfo/, share/icons/hicolor/   the desktop entry
#
# Folders are installed whole, so files added to them later need no edit here.
include(GNUInstallDirs)

set(RUMMY_APP_ID "org.rummy13.rummy")
set(RUMMY_SHARE_DIR ${CMAKE_INSTALL_DATADIR}/rummy)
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

install(TARGETS rummy RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
if(TARGET rummy-tool)
  install(TARGETS rummy-tool RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()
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
set(CPACK_PACKAGE_CONTACT "Rummy developers <rummy@localhost>")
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
      -P ${CMAKE_SOURCE_DIR}/packaging/package_test.cmake)
  set_tests_properties(package.deb PROPERTIES LABELS "package" TIMEOUT 300)
endif()

# What an install puts on a Linux desktop: the program, its data under share/cakery, the desktop entry, icons,
# AppStream metadata and a man page; CPack turns the same install into a .deb.
set(CAKERY_APP_ID com.cakery.game)
set(CAKERY_RELEASE_DATE 2027-01-02)  # the date of PROJECT_VERSION's release, for the AppStream metadata
set(CAKERY_DATA_DIR ${CMAKE_INSTALL_DATADIR}/cakery)

install(TARGETS cakery RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${CMAKE_SOURCE_DIR}/assets ${CMAKE_SOURCE_DIR}/config DESTINATION ${CAKERY_DATA_DIR})
install(DIRECTORY ${CMAKE_BINARY_DIR}/assets-generated DESTINATION ${CAKERY_DATA_DIR})

# The icon is drawn as the game's own art, and rasterised at each size by the game's rasteriser.
set(CAKERY_ICON_SVG ${CMAKE_SOURCE_DIR}/assets/art/icon/cakery.svg)
add_executable(cakery_iconraster ${CMAKE_SOURCE_DIR}/tools/iconraster/iconraster.cpp)
target_link_libraries(cakery_iconraster PRIVATE SDL2::SDL2 SDL2_image::SDL2_image)
set(CAKERY_ICON_FILES)
foreach(size 16 24 32 48 64 128 256 512)
  set(dir ${CMAKE_BINARY_DIR}/icons/hicolor/${size}x${size}/apps)
  add_custom_command(
    OUTPUT ${dir}/cakery.png
    COMMAND ${CMAKE_COMMAND} -E make_directory ${dir}
    COMMAND cakery_iconraster ${CAKERY_ICON_SVG} ${dir}/cakery.png ${size}
    DEPENDS cakery_iconraster ${CAKERY_ICON_SVG}
    VERBATIM)
  list(APPEND CAKERY_ICON_FILES ${dir}/cakery.png)
endforeach()
add_custom_target(cakery_icons ALL DEPENDS ${CAKERY_ICON_FILES})
install(DIRECTORY ${CMAKE_BINARY_DIR}/icons/hicolor DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)
install(FILES ${CAKERY_ICON_SVG} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)

# The man page is the program's own --help, in the games section, compressed as Debian keeps man pages.
find_program(CAKERY_HELP2MAN help2man REQUIRED)
find_program(CAKERY_GZIP gzip REQUIRED)
set(CAKERY_MAN_PAGE ${CMAKE_BINARY_DIR}/cakery.6)
add_custom_command(
  OUTPUT ${CAKERY_MAN_PAGE} ${CAKERY_MAN_PAGE}.gz
  COMMAND ${CAKERY_HELP2MAN} --no-info --section=6 "--name=a cake-making game" --output=${CAKERY_MAN_PAGE}
    $<TARGET_FILE:cakery>
  COMMAND ${CAKERY_GZIP} -9nkf ${CAKERY_MAN_PAGE}
  DEPENDS cakery
  COMMENT "Writing the man page from cakery --help"
  VERBATIM)
add_custom_target(cakery_man ALL DEPENDS ${CAKERY_MAN_PAGE}.gz)
install(FILES ${CAKERY_MAN_PAGE}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)

configure_file(${CMAKE_CURRENT_LIST_DIR}/${CAKERY_APP_ID}.metainfo.xml.in
  ${CMAKE_BINARY_DIR}/${CAKERY_APP_ID}.metainfo.xml @ONLY)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/${CAKERY_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_BINARY_DIR}/${CAKERY_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME cakery)
set(CPACK_PACKAGE_VENDOR "Cakery developers")
set(CPACK_PACKAGE_CONTACT "Cakery developers <cakery@example.com>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "casual cake-making game")
set(CPACK_PACKAGE_DESCRIPTION
  "Pick a cake and make it through a chain of short hands-on games: cut and blend strawberries, cook caramel, roll fondant, whisk, bake, cream, decorate and pack it as a gift.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE https://example.com/cakery)
# The libraries' packages come from the binary itself (dpkg-shlibdeps).
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
include(CPack)

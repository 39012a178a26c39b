# The browser build: the libraries web/build-deps made with emscripten, as the same targets the desktop build finds,
# and the link settings of the page's program.
set(CAKERY_WEB_PREFIX "${CMAKE_SOURCE_DIR}/build/web-deps/prefix" CACHE PATH "Where web/build-deps installed")
set(web_include "${CAKERY_WEB_PREFIX}/include")
set(web_lib "${CAKERY_WEB_PREFIX}/lib")

# Threads, exceptions and the coroutine header for every file; coroutines need tail calls to run optimised.
add_compile_options(-pthread -fexceptions -fcoroutines-ts -Wno-deprecated-experimental-coroutine -mtail-call)
include_directories(BEFORE SYSTEM "${CMAKE_SOURCE_DIR}/web/include")
add_link_options(-pthread -fexceptions)

function(cakery_web_library target)
  cmake_parse_arguments(lib "" "" "FILES;INCLUDES;LINKS" ${ARGN})
  add_library(${target} INTERFACE IMPORTED GLOBAL)
  set(files "")
  foreach(file IN LISTS lib_FILES)
    list(APPEND files "${web_lib}/${file}")
  endforeach()
  set_target_properties(${target} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${lib_INCLUDES}"
    INTERFACE_LINK_LIBRARIES "${files};${lib_LINKS}")
endfunction()

cakery_web_library(nlohmann_json::nlohmann_json INCLUDES "${web_include}")
cakery_web_library(CLI11::CLI11 INCLUDES "${web_include}")
cakery_web_library(Threads::Threads)
cakery_web_library(SQLite::SQLite3 FILES libsqlite3.a INCLUDES "${web_include}")
cakery_web_library(SDL2::SDL2 FILES libSDL2.a INCLUDES "${web_include}/SDL2;${web_include}")
cakery_web_library(PkgConfig::VORBISFILE FILES libvorbisfile.a libvorbis.a libogg.a INCLUDES "${web_include}")
cakery_web_library(SDL2_image::SDL2_image FILES libSDL2_image.a LINKS SDL2::SDL2)
cakery_web_library(SDL2_mixer::SDL2_mixer FILES libSDL2_mixer.a LINKS SDL2::SDL2 PkgConfig::VORBISFILE)
cakery_web_library(SDL2_ttf::SDL2_ttf FILES libSDL2_ttf.a libfreetype.a INCLUDES "${web_include}/freetype2"
  LINKS SDL2::SDL2)
cakery_web_library(box2d::box2d FILES libbox2d.a INCLUDES "${web_include}")
# The browser's fetch stands in for libcurl.
set(CAKERY_HTTP_LIBRARY "-sFETCH=1")

# The link settings of the program the page loads (cakery.js, cakery.wasm, cakery.worker.js, cakery.data).
set(CAKERY_WEB_GENERATED "${CMAKE_SOURCE_DIR}/build/dev/assets-generated" CACHE PATH
  "The desktop build's generated sounds and font, packed into the page's files")
target_link_options(cakery PRIVATE
  -sENVIRONMENT=web,worker
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=268435456
  # Threads come from a pool made before the game starts: a worker made later would wait for the main thread.
  -sPTHREAD_POOL_SIZE=16
  -sFORCE_FILESYSTEM=1 -lidbfs.js

  -sEXPORTED_RUNTIME_METHODS=FS,addRunDependency,removeRunDependency
  # The socket calls' JavaScript side needs ntohs and its kin from the C library, which the linker does not keep by itself.
  -sEXPORTED_FUNCTIONS=_main,_ntohs,_htons,_htonl,_ntohl
  "SHELL:--pre-js ${CMAKE_SOURCE_DIR}/web/shell/saves.js"
  "SHELL:--pre-js ${CMAKE_SOURCE_DIR}/web/shell/sound.js"
  "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/assets@/assets"
  "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/config@/config"
  "SHELL:--preload-file ${CAKERY_WEB_GENERATED}@/assets-generated")
# The packed files are made at link time: a changed scene, picture, sound or page script links the program again.
file(GLOB_RECURSE CAKERY_WEB_PACKED CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/assets/*" "${CMAKE_SOURCE_DIR}/config/*"
  "${CAKERY_WEB_GENERATED}/*")
set_target_properties(cakery PROPERTIES SUFFIX ".js" LINK_DEPENDS
  "${CMAKE_SOURCE_DIR}/web/shell/saves.js;${CMAKE_SOURCE_DIR}/web/shell/sound.js;${CAKERY_WEB_PACKED}")

# How `olive` links for the browser: olive.js, olive.wasm and olive.data (the scenes and the
# font, preloaded into the in-memory file system at / before main runs). The page, the
# manifest and the service worker around them are written by tools/build-web.sh.

# Emscripten's `$` library functions SDL's audio needs; CMake would mangle the `$` on the
# command line, a response file keeps it.
file(WRITE ${CMAKE_BINARY_DIR}/web-link.rsp "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=$autoResumeAudioContext,$dynCall\n")

set(OLIVE_WEB_EXPORTS _main,_olive_web_background,_olive_web_back,_olive_web_locate,_olive_web_answer,_olive_web_scene,_olive_web_time,_olive_web_preferences_changed,_olive_web_store_failed)
target_link_options(olive PRIVATE
  @${CMAKE_BINARY_DIR}/web-link.rsp
  -sENVIRONMENT=web
  -sALLOW_MEMORY_GROWTH=1
  -sINITIAL_MEMORY=67108864
  -sTOTAL_STACK=2097152
  -sEXIT_RUNTIME=0
  -sMINIFY_HTML=0
  -sEXPORTED_FUNCTIONS=${OLIVE_WEB_EXPORTS}
  -sEXPORTED_RUNTIME_METHODS=FS,ENV,addRunDependency,removeRunDependency,ccall,UTF8ToString
  -lidbfs.js
  "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/scenes@/scenes"
  "SHELL:--preload-file ${OLIVE_FONT}@/fonts/Andika-Regular.ttf")
set_target_properties(olive PROPERTIES SUFFIX ".js")

# The scenes and the font go into olive.data at link time: a change to any of them links again,
# or a build after editing only data would serve the old data.
file(GLOB_RECURSE OLIVE_WEB_DATA CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/scenes/*)
set_property(TARGET olive APPEND PROPERTY LINK_DEPENDS ${OLIVE_WEB_DATA} ${OLIVE_FONT})

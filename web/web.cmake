# The browser page: index.html with its wasm, the font preloaded at the path the renderer
# opens, progress on an IndexedDB-backed folder (web/pre.js).
set(RAGYARD_WEB_OUT "${CMAKE_BINARY_DIR}/page" CACHE PATH "Folder the page is written to")
set(web_dir "${PROJECT_SOURCE_DIR}/web")
set(font "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf")
set_target_properties(ragyard PROPERTIES OUTPUT_NAME index SUFFIX ".html"
  RUNTIME_OUTPUT_DIRECTORY "${RAGYARD_WEB_OUT}"
  LINK_DEPENDS "${web_dir}/shell.html;${web_dir}/pre.js;${web_dir}/library_funcs.json")
target_link_options(ragyard PRIVATE
  "--shell-file=${web_dir}/shell.html"
  "--pre-js=${web_dir}/pre.js"
  "--preload-file=${font}@${font}"
  "-lidbfs.js"
  "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${web_dir}/library_funcs.json"
  "-sEXPORTED_FUNCTIONS=_main,_ragyard_web_dump_state,_ragyard_web_frames,_ragyard_web_autosave,_ragyard_web_import_slot"
  "-sEXPORTED_RUNTIME_METHODS=FS,ccall"
  "-sALLOW_MEMORY_GROWTH=1"
  "-sINITIAL_MEMORY=67108864"
  "-sENVIRONMENT=web"
  "-sMINIFY_HTML=0")

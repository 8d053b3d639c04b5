# The browser page: index.html with its wasm, the font preloaded at the path the renderer
# opens, progress on an IndexedDB-backed folder (web/pre.js). tools/web-package.py then
# names the files by their content and compresses them.
set(RAGYARD_WEB_OUT "${CMAKE_BINARY_DIR}/page" CACHE PATH "Folder the page is written to")
set(web_dir "${PROJECT_SOURCE_DIR}/web")
set(font "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf")
# The font cut to the letters the game writes (Latin with its punctuation): a twentieth of
# the whole font's download.
set(font_subset "${CMAKE_BINARY_DIR}/font/DejaVuSans.ttf")
add_custom_command(OUTPUT "${font_subset}"
  COMMAND "${CMAKE_COMMAND}" -E make_directory "${CMAKE_BINARY_DIR}/font"
  COMMAND pyftsubset "${font}" --output-file=${font_subset}
    "--unicodes=U+0020-007E,U+00A0-00FF,U+2013-2014,U+2018-201D,U+2022,U+2026,U+2212"
    --layout-features=kern
  DEPENDS "${font}" VERBATIM)
add_custom_target(ragyard_web_font DEPENDS "${font_subset}")
add_dependencies(ragyard ragyard_web_font)
set_target_properties(ragyard PROPERTIES OUTPUT_NAME index SUFFIX ".html"
  RUNTIME_OUTPUT_DIRECTORY "${RAGYARD_WEB_OUT}"
  LINK_DEPENDS "${web_dir}/shell.html;${web_dir}/pre.js;${web_dir}/library_funcs.json;${font_subset}")
target_link_options(ragyard PRIVATE
  "--shell-file=${web_dir}/shell.html"
  "--pre-js=${web_dir}/pre.js"
  "--preload-file=${font_subset}@${font}"
  "-lidbfs.js"
  # SDL's OpenGL ES 2 renderer draws through WebGL.
  "-lGL"
  "-sMIN_WEBGL_VERSION=1"
  "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${web_dir}/library_funcs.json"
  "-sEXPORTED_FUNCTIONS=_main,_ragyard_web_dump_state,_ragyard_web_frames,_ragyard_web_set_hidden,_ragyard_web_set_safe_insets"
  "-sEXPORTED_RUNTIME_METHODS=FS,ccall"
  "-sALLOW_MEMORY_GROWTH=1"
  "-sINITIAL_MEMORY=67108864"
  "-sENVIRONMENT=web"
  "-sMINIFY_HTML=0")

# The browser build of the game (scripts/web): kemet.js, kemet.wasm and kemet.data beside the page in
# web/. The content and the fonts travel in kemet.data at the paths the desktop reads them from; the
# week files are fetched one by one from streaming/ as a phone build fetches its streaming assets.
target_link_libraries(kemet_app PUBLIC kemet_engine_web)
set_target_properties(kemet PROPERTIES SUFFIX ".js")

set(KEMET_WEB_FONTS
    /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf
    /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf
    /usr/share/fonts/truetype/dotgothic16/DotGothic16-Regular.ttf)
# SHELL: keeps each flag with its file (CMake folds repeated options into one otherwise).
set(KEMET_WEB_PACKAGE "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/content@/content"
    "SHELL:--exclude-file */streaming/*")
foreach(font ${KEMET_WEB_FONTS})
  list(APPEND KEMET_WEB_PACKAGE "SHELL:--preload-file ${font}@${font}")
endforeach()

target_link_options(kemet PRIVATE
  -sENVIRONMENT=web
  -sALLOW_MEMORY_GROWTH=1
  -sINITIAL_MEMORY=67108864
  -sTOTAL_STACK=1048576
  -sFORCE_FILESYSTEM=1
  -lidbfs.js
  -sEXIT_RUNTIME=0
  -sEXPORTED_FUNCTIONS=_main,_malloc,_free,_kemet_state,_kemet_page_hidden,_kemet_type_text,_kemet_type_key
  -sEXPORTED_RUNTIME_METHODS=FS,UTF8ToString,stringToUTF8,lengthBytesUTF8
  "SHELL:--pre-js ${CMAKE_SOURCE_DIR}/src/engine/web/kemet-pre.js"
  ${KEMET_WEB_PACKAGE})
set_property(TARGET kemet APPEND PROPERTY LINK_DEPENDS ${CMAKE_SOURCE_DIR}/src/engine/web/kemet-pre.js)

# The page, its service worker, manifest and icons, and the week files, copied beside the game.
add_custom_command(TARGET kemet POST_BUILD
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${CMAKE_SOURCE_DIR}/web $<TARGET_FILE_DIR:kemet>
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${CMAKE_SOURCE_DIR}/content/streaming $<TARGET_FILE_DIR:kemet>/streaming
  VERBATIM)

# The browser build of the game (scripts/web): kemet.js, kemet.wasm and kemet.data beside the page in
# web/. The content and the fonts travel in kemet.data at the paths the desktop reads them from; the
# week files are fetched one by one from streaming/ as a phone build fetches its streaming assets.
target_link_libraries(kemet_app PUBLIC kemet_engine_web)

# The files that catch an exception (the content readers catch the JSON parser's, the driver a
# command's) are compiled to catch; the rest let one pass through as it is thrown.
file(GLOB_RECURSE KEMET_ALL_SOURCES ${CMAKE_SOURCE_DIR}/src/*.cpp)
foreach(source ${KEMET_ALL_SOURCES})
  file(STRINGS ${source} catches REGEX "catch \\(")
  if(catches)
    set_source_files_properties(${source} PROPERTIES COMPILE_OPTIONS -fexceptions)
  endif()
endforeach()
# The page's files only in KEMET_WEB_OUT (what is served), the build's own files elsewhere.
if(NOT KEMET_WEB_OUT)
  set(KEMET_WEB_OUT ${CMAKE_BINARY_DIR}/site)
endif()
set_target_properties(kemet PROPERTIES SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY ${KEMET_WEB_OUT})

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
  -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=kemet_sdl_audio_needs
  "SHELL:--js-library ${CMAKE_SOURCE_DIR}/src/engine/web/kemet-library.js"
  -sEXPORTED_FUNCTIONS=_main,_malloc,_free,_kemet_ask,_kemet_loop_call,_kemet_page_hidden,_kemet_type_text,_kemet_type_key
  -sEXPORTED_RUNTIME_METHODS=FS,UTF8ToString,stringToUTF8,lengthBytesUTF8
  "SHELL:--pre-js ${CMAKE_SOURCE_DIR}/src/engine/web/kemet-pre.js"
  ${KEMET_WEB_PACKAGE})
set_property(TARGET kemet APPEND PROPERTY LINK_DEPENDS ${CMAKE_SOURCE_DIR}/src/engine/web/kemet-pre.js
                                                     ${CMAKE_SOURCE_DIR}/src/engine/web/kemet-library.js)

# The page, its service worker, manifest and icons, and the week files, copied beside the game after
# each link and whenever one of them changes (they change without the game relinking), with the
# build's id and the service worker's list made again: a new page is a new build for the worker.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
file(GLOB KEMET_PAGE_FILES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/web/* ${CMAKE_SOURCE_DIR}/content/streaming/*)
add_custom_command(OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/kemet-page.stamp
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${CMAKE_SOURCE_DIR}/web $<TARGET_FILE_DIR:kemet>
  # The folder's own address (/play/) is the page too.
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/web/kemet.html $<TARGET_FILE_DIR:kemet>/index.html
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${CMAKE_SOURCE_DIR}/content/streaming $<TARGET_FILE_DIR:kemet>/streaming
  COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/scripts/web-icons ${CMAKE_SOURCE_DIR}/content $<TARGET_FILE_DIR:kemet>/icons
  COMMAND ${CMAKE_COMMAND} -DDIR=$<TARGET_FILE_DIR:kemet> -DSRC=${CMAKE_SOURCE_DIR} -P ${CMAKE_SOURCE_DIR}/cmake/WebBuildInfo.cmake
  COMMAND ${CMAKE_COMMAND} -E touch ${CMAKE_CURRENT_BINARY_DIR}/kemet-page.stamp
  DEPENDS kemet ${KEMET_PAGE_FILES} ${CMAKE_SOURCE_DIR}/scripts/web-icons ${CMAKE_SOURCE_DIR}/content/art/title.txt
          ${CMAKE_SOURCE_DIR}/cmake/WebBuildInfo.cmake
  VERBATIM)
add_custom_target(kemet-page ALL DEPENDS ${CMAKE_CURRENT_BINARY_DIR}/kemet-page.stamp)

# scripts/web with KEMET_WEB_DEBUG=1: the runtime's checks and function names in stack traces.
option(KEMET_WEB_DEBUG "Web build with emscripten's assertions and names" OFF)
if(KEMET_WEB_DEBUG)
  target_link_options(kemet PRIVATE -sASSERTIONS=2 -g2)
endif()

# The same game for Node (the headless mode on the real file system): the replays' proof that the
# web build plays as the desktop one does. Not part of the page.
add_executable(kemet-node src/app/main.cpp)
target_link_libraries(kemet-node PRIVATE kemet_app)
set_target_properties(kemet-node PROPERTIES SUFFIX ".js")
target_link_options(kemet-node PRIVATE -sENVIRONMENT=node -sNODERAWFS=1 -sALLOW_MEMORY_GROWTH=1
                    -sINITIAL_MEMORY=67108864 -sTOTAL_STACK=1048576 -sEXIT_RUNTIME=1 --profiling-funcs
                    "SHELL:--pre-js ${CMAKE_SOURCE_DIR}/src/engine/web/kemet-node-pre.js")
if(KEMET_WEB_DEBUG)
  target_link_options(kemet-node PRIVATE -sASSERTIONS=2 -g2)
endif()
set_property(TARGET kemet-node APPEND PROPERTY LINK_DEPENDS ${CMAKE_SOURCE_DIR}/src/engine/web/kemet-node-pre.js)

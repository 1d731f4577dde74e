# After each link of the web build (cmake -P, with DIR set): kemet-build.json (the sizes the page's
# loading bar counts against, and the build's id) and sw.js with that id and the list of files it keeps.
foreach(f kemet.js kemet.wasm kemet.data)
  file(SIZE ${DIR}/${f} size_${f})
  file(SHA256 ${DIR}/${f} sha_${f})
endforeach()
file(SHA256 ${DIR}/kemet-page.js sha_page)
string(SHA256 id "${sha_kemet.js}${sha_kemet.wasm}${sha_kemet.data}${sha_page}")
string(SUBSTRING ${id} 0 16 id)
file(WRITE ${DIR}/kemet-build.json
     "{\"id\":\"${id}\",\"js\":${size_kemet.js},\"wasm\":${size_kemet.wasm},\"data\":${size_kemet.data}}\n")

set(files "kemet.html" "index.html" "kemet.css" "kemet-page.js" "kemet.js" "kemet.wasm" "kemet.data" "kemet-build.json"
          "manifest.webmanifest" "icons/icon-192.png" "icons/icon-512.png" "icons/apple-touch-icon.png")
file(GLOB weeks RELATIVE ${DIR} ${DIR}/streaming/*.json)
list(SORT weeks)
list(APPEND files ${weeks})
list(TRANSFORM files PREPEND "\"")
list(TRANSFORM files APPEND "\"")
list(JOIN files ", " list)
file(READ ${SRC}/web/sw.js sw)
string(REPLACE "@KEMET_BUILD_ID@" "${id}" sw "${sw}")
string(REPLACE "@KEMET_BUILD_FILES@" "[${list}]" sw "${sw}")
file(WRITE ${DIR}/sw.js "${sw}")

# The browser build's page: index.html, index.js, index.wasm and index.data, which any static
# web host serves as they are. The data holds the game's data folder (with the fonts it ships) and
# of the system's fonts only those the game draws with: the default one and those its data names.
set(page ${CMAKE_CURRENT_LIST_DIR}/page.html)
set(store_script ${CMAKE_CURRENT_LIST_DIR}/store.js)
set(sdl_functions ${CMAKE_CURRENT_LIST_DIR}/sdl-functions.json)

file(GLOB_RECURSE data_files CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/data/*)
file(STRINGS ${PROJECT_SOURCE_DIR}/platform/render/RenderAssets.h default_font REGEX "DEFAULT_FONT = \"")
string(REGEX REPLACE ".*DEFAULT_FONT = \"([^\"]+)\".*" "\\1" fonts "${default_font}")
foreach(file ${data_files})
  if(file MATCHES "\\.json$")
    # A font named in the data joins the page when the file changes.
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${file})
    file(STRINGS ${file} named REGEX "\"font\" *: *\"")
    foreach(line ${named})
      string(REGEX MATCHALL "\"font\" *: *\"[^\"]+\"" found "${line}")
      foreach(entry ${found})
        string(REGEX REPLACE ".*\"([^\"]+)\"$" "\\1" font "${entry}")
        list(APPEND fonts ${font})
      endforeach()
    endforeach()
  endif()
endforeach()
list(REMOVE_DUPLICATES fonts)
set(font_options)
foreach(font ${fonts})
  if(EXISTS ${PROJECT_SOURCE_DIR}/data/fonts/${font}.ttf)
    continue()
  endif()
  set(font_file /usr/share/fonts/truetype/dejavu/${font}.ttf)
  if(NOT EXISTS ${font_file})
    message(FATAL_ERROR "The data draws with the font ${font}, which is not in ${font_file} (fonts-dejavu-core)")
  endif()
  list(APPEND font_options "SHELL:--preload-file ${font_file}@/fonts/${font}.ttf")
endforeach()
message(STATUS "The page brings the fonts: ${fonts} (the system's: ${font_options})")

set_target_properties(herdlift PROPERTIES OUTPUT_NAME index SUFFIX .html)
target_link_options(herdlift PRIVATE
  -sALLOW_MEMORY_GROWTH=1 -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
  -sEXPORTED_RUNTIME_METHODS=ccall -sMINIFY_HTML=0 -lidbfs.js
  # SDL's audio reaches these from its own JavaScript: the audio starts on the first touch or key.
  # (In a file: the names' "$" would not survive the build tool and the shell.)
  -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${sdl_functions}
  "SHELL:--shell-file ${page}" "SHELL:--pre-js ${store_script}"
  "SHELL:--preload-file ${PROJECT_SOURCE_DIR}/data@${HERDLIFT_DATA_DIR}" ${font_options})
set_property(TARGET herdlift APPEND PROPERTY LINK_DEPENDS ${page} ${store_script} ${sdl_functions} ${data_files})
# libpng's pkg-config file names zlib for static links only, which the imported target leaves out.
pkg_check_modules(ZLIB REQUIRED IMPORTED_TARGET zlib)
target_link_libraries(herdlift PRIVATE PkgConfig::ZLIB)

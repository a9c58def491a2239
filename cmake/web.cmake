# Settings of the browser build (Emscripten). Included by the root CMakeLists.txt only when
# EMSCRIPTEN is set.
#
# Debian's Emscripten has a frozen cache: built-in libraries (GLFW 3, WebGL2, html5.h) work,
# downloading ports (SDL2, FreeType, ...) do not. Its JavaScript optimiser needs
# NODE_PATH=/usr/share/nodejs, which the web preset sets.

# Tests and benchmarks are native programs; the browser build has neither.
set(THRONG_BUILD_TESTS OFF CACHE BOOL "Build the unit tests" FORCE)
set(THRONG_BUILD_BENCH OFF CACHE BOOL "Build the benchmarks" FORCE)

# Emscripten can throw but not catch by default; content errors are caught and reported, so
# every object file and the link need real exception support.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)

# Its libc++ is version 13: headers of C++20 that it lacks are supplied from web_include/.
include_directories(SYSTEM BEFORE ${CMAKE_CURRENT_LIST_DIR}/web_include)

# CMake knows no whole-archive linking for Emscripten; wasm-ld takes the GNU flags.
set(CMAKE_LINK_LIBRARY_USING_WHOLE_ARCHIVE
    "LINKER:--whole-archive" "<LINK_ITEM>" "LINKER:--no-whole-archive")
set(CMAKE_LINK_LIBRARY_USING_WHOLE_ARCHIVE_SUPPORTED TRUE)

# Makes `target` a browser program: <target>.js, <target>.wasm and <target>.data (the assets
# folder, mounted at /assets), loaded by the HTML shell web/index.html, which is copied next to
# them with the pages' shared hook web/page_hook.js (linking straight to .html fails in this
# Emscripten's HTML minifier). The program draws with WebGL2 through html5.h; the page's hook
# calls the exported throng_* functions.
function(throng_web_program target)
  set_target_properties(${target} PROPERTIES SUFFIX ".js")
  target_link_options(${target} PRIVATE -sALLOW_MEMORY_GROWTH=1 -sMIN_WEBGL_VERSION=2
                      -sMAX_WEBGL_VERSION=2 -sENVIRONMENT=web
                      "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/assets@/assets"
                      "-sEXPORTED_FUNCTIONS=_main,_malloc,_free,_throng_state_json,_throng_stats_json,_throng_tester_command"
                      "-sEXPORTED_RUNTIME_METHODS=UTF8ToString,stringToUTF8,lengthBytesUTF8")
  file(GLOB_RECURSE shipped CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/*)
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${shipped})
  add_custom_command(TARGET ${target} POST_BUILD
                     COMMAND ${CMAKE_COMMAND} -E copy_if_different
                             ${CMAKE_SOURCE_DIR}/web/index.html $<TARGET_FILE_DIR:${target}>/index.html
                     COMMAND ${CMAKE_COMMAND} -E copy_if_different
                             ${CMAKE_SOURCE_DIR}/web/page_hook.js $<TARGET_FILE_DIR:${target}>/page_hook.js
                     COMMENT "Copying the HTML shell and its hook next to ${target}.js")
endfunction()

# Makes `target` a program for node: <target>.js and its .wasm, run as `node <target>.js ARGS`,
# headless only (THRONG_NODE), reading the assets and writing its files straight on the host's
# file system (NODERAWFS), so that it runs like the native program with the same options. The
# module is compiled synchronously from the file: this Emscripten's asynchronous start hands the
# file's path to fetch() when there is one, and node 18 on has one that takes only URLs.
function(throng_node_program target)
  target_compile_definitions(${target} PRIVATE THRONG_NODE=1)
  set_target_properties(${target} PROPERTIES SUFFIX ".js")
  target_link_options(${target} PRIVATE -sALLOW_MEMORY_GROWTH=1 -sENVIRONMENT=node
                      -sNODERAWFS=1 -sEXIT_RUNTIME=1 -sWASM_ASYNC_COMPILATION=0)
endfunction()

# The playable advert's link address: where its one button sends the player. It is written into
# the page as a JSON string, so it must be a plain http(s) address.
set(THRONG_PLAYABLE_TARGET_URL "https://example.com/throng"
    CACHE STRING "Address the playable advert's button opens")
if(NOT THRONG_PLAYABLE_TARGET_URL MATCHES "^https?://[A-Za-z0-9._~:/?#@!$&()*+,;=%-]+$")
  message(FATAL_ERROR "THRONG_PLAYABLE_TARGET_URL must be an http or https address without "
                      "spaces, quotes or angle brackets; got '${THRONG_PLAYABLE_TARGET_URL}'")
endif()

# Makes `target` the playable advert: one HTML file, <target>.html beside it, holding the page,
# the program's script and its module with the assets embedded. The module is gzip-compressed and
# written into the page as base64; the page inflates it with the browser's DecompressionStream and
# instantiates it itself, so nothing is asked of any server once loaded. It keeps progress in
# memory only (THRONG_PLAYABLE).
function(throng_playable_program target)
  target_compile_definitions(${target} PRIVATE THRONG_PLAYABLE=1)
  set_target_properties(${target} PROPERTIES SUFFIX ".js")
  target_link_options(${target} PRIVATE -sALLOW_MEMORY_GROWTH=1 -sMIN_WEBGL_VERSION=2
                      -sMAX_WEBGL_VERSION=2 -sENVIRONMENT=web
                      "SHELL:--embed-file ${CMAKE_SOURCE_DIR}/assets@/assets"
                      "-sEXPORTED_FUNCTIONS=_main,_malloc,_free,_throng_state_json,_throng_stats_json"
                      "-sEXPORTED_RUNTIME_METHODS=UTF8ToString")
  file(GLOB_RECURSE shipped CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/*)
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${shipped}
               ${CMAKE_SOURCE_DIR}/web/playable.html ${CMAKE_SOURCE_DIR}/web/page_hook.js)
  set(dir $<TARGET_FILE_DIR:${target}>)
  add_custom_command(TARGET ${target} POST_BUILD
                     COMMAND sh -c "gzip -9 -n -c ${target}.wasm | base64 -w 0 > ${target}.wasm.gz.b64"
                     COMMAND ${CMAKE_COMMAND} -DSHELL=${CMAKE_SOURCE_DIR}/web/playable.html
                             -DHOOK=${CMAKE_SOURCE_DIR}/web/page_hook.js
                             -DSCRIPT=$<TARGET_FILE:${target}>
                             -DMODULE=${dir}/${target}.wasm.gz.b64
                             -DTARGET_URL=${THRONG_PLAYABLE_TARGET_URL}
                             -DOUT=${dir}/${target}.html
                             -P ${CMAKE_SOURCE_DIR}/cmake/inline_page.cmake
                     WORKING_DIRECTORY ${dir}
                     COMMENT "Inlining ${target}.js and its compressed module into ${target}.html"
                     VERBATIM)
endfunction()

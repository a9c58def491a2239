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

# Makes `target` a browser program: <target>.js plus <target>.wasm, loaded by the HTML shell
# under web/ (linking straight to .html fails in this Emscripten's HTML minifier).
function(throng_web_program target)
  set_target_properties(${target} PROPERTIES SUFFIX ".js")
  target_link_options(${target} PRIVATE -sALLOW_MEMORY_GROWTH=1 -sMAX_WEBGL_VERSION=2
                      -sUSE_GLFW=3)
endfunction()

# Third-party libraries every build links: nlohmann_json::nlohmann_json, glm::glm and
# throng_stb (stb's single-file libraries, used as headers only).
#
# All three are header-only and come from Debian's packages. A native build finds them the usual
# way. Emscripten's toolchain restricts find_package and find_path to its own sysroot, where they
# are not, so a browser build takes the host's copies instead: each header folder is linked into
# one staging folder of the build tree, and only that folder is put on the include path (putting
# /usr/include itself there would let glibc's headers shadow Emscripten's C library).

set(THRONG_HOST_INCLUDE_DIR /usr/include CACHE PATH
    "Where the header-only libraries live when they cannot be found through find_package")

# Defines the INTERFACE target `target` whose include path holds the host's `subdir` folder.
function(throng_host_headers target subdir package)
  set(source ${THRONG_HOST_INCLUDE_DIR}/${subdir})
  if(NOT IS_DIRECTORY ${source})
    message(FATAL_ERROR "${source} not found: install the Debian package ${package} (tools/setup)")
  endif()
  set(staging ${CMAKE_BINARY_DIR}/host_include)
  file(MAKE_DIRECTORY ${staging})
  if(NOT EXISTS ${staging}/${subdir})
    file(CREATE_LINK ${source} ${staging}/${subdir} SYMBOLIC)
  endif()
  add_library(${target} INTERFACE IMPORTED GLOBAL)
  target_include_directories(${target} SYSTEM INTERFACE ${staging})
endfunction()

if(CMAKE_CROSSCOMPILING)
  find_package(nlohmann_json 3.10 QUIET)
  if(NOT TARGET nlohmann_json::nlohmann_json)
    throng_host_headers(nlohmann_json::nlohmann_json nlohmann nlohmann-json3-dev)
  endif()
  find_package(glm QUIET)
  if(NOT TARGET glm::glm)
    throng_host_headers(glm::glm glm libglm-dev)
  endif()
  throng_host_headers(throng_stb stb libstb-dev)
else()
  find_package(nlohmann_json 3.10 REQUIRED)
  find_package(glm REQUIRED)
  # Debian installs stb's headers under /usr/include/stb, already on the compiler's path.
  find_path(THRONG_STB_INCLUDE_DIR stb/stb_image.h REQUIRED)
  add_library(throng_stb INTERFACE IMPORTED GLOBAL)
  if(NOT THRONG_STB_INCLUDE_DIR STREQUAL "/usr/include")
    target_include_directories(throng_stb SYSTEM INTERFACE ${THRONG_STB_INCLUDE_DIR})
  endif()
endif()

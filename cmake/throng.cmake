# Helpers that give every layer and its tests the same shape.

function(throng_warnings target)
  if(CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wno-unused-parameter)
    # Float results must not depend on the target having fused multiply-add: the formation's
    # matching and the seeded level order compare float values exactly.
    target_compile_options(${target} PRIVATE -ffp-contract=off)
  endif()
  # GCC 12 at -O2 warns -Wrestrict inside libstdc++'s own string concatenation ("a" + std::string)
  # where nothing overlaps (GCC bugs 105329 and 105651, fixed in GCC 13): nothing about our code.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    target_compile_options(${target} PRIVATE -Wno-restrict)
  endif()
endfunction()

# A layer is every .cpp under its folder, linked to the layer below it.
function(throng_layer name)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${name}/*.cpp)
  if(NOT sources)
    set(stub ${CMAKE_BINARY_DIR}/generated/${name}_empty.cpp)
    file(CONFIGURE OUTPUT ${stub} CONTENT "// The ${name} layer has no sources yet.\n")
    set(sources ${stub})
  endif()
  add_library(${name} STATIC ${sources})
  throng_warnings(${name})
  if(ARGN)
    target_link_libraries(${name} PUBLIC ${ARGN})
  endif()
endfunction()

# Links `target` to the layer `top` and every layer below it, each as a whole archive, so that
# objects nobody calls by name (those that only register themselves) are kept. The override
# gives the layers one link feature even where they also arrive through another layer's
# ordinary link interface.
function(throng_link_layers target top)
  set(layers game monetisation toolkit platform)
  list(FIND layers ${top} at)
  if(at EQUAL -1)
    message(FATAL_ERROR "throng_link_layers: ${top} is not a layer")
  endif()
  list(SUBLIST layers ${at} -1 below)
  target_link_libraries(${target} PRIVATE ${below})
  list(JOIN below "," items)
  set_property(TARGET ${target} APPEND PROPERTY LINK_LIBRARY_OVERRIDE "WHOLE_ARCHIVE,${items}")
endfunction()

# A test program made of SOURCES, linked to the layer `top` and every layer below it, and to
# LIBRARIES; its tests are found by the caller (gtest_discover_tests).
function(throng_test_program target top)
  cmake_parse_arguments(PARSE_ARGV 2 arg "" "" "SOURCES;LIBRARIES")
  add_executable(${target} ${arg_SOURCES})
  throng_warnings(${target})
  target_include_directories(${target} PRIVATE ${CMAKE_SOURCE_DIR}/tests)
  throng_link_layers(${target} ${top})
  target_link_libraries(${target} PRIVATE ${arg_LIBRARIES} GTest::gtest_main GTest::gmock)
endfunction()

# One test program per layer, made of every .cpp under tests/<layer>.
function(throng_layer_tests layer)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/${layer}/*.cpp)
  if(NOT sources)
    return()
  endif()
  throng_test_program(${layer}_tests ${layer} SOURCES ${sources})
  include(GoogleTest)
  gtest_discover_tests(${layer}_tests DISCOVERY_TIMEOUT 60 PROPERTIES ENVIRONMENT "THRONG_TEST=1")
endfunction()

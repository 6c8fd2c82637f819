# Sources below a sub-folder that has a CMakeLists.txt of its own belong to
# that folder's target, not to the enclosing one.
function(_pomelo_drop_nested var)
  file(GLOB_RECURSE nested ${CMAKE_CURRENT_SOURCE_DIR}/*/CMakeLists.txt)
  set(kept ${${var}})
  foreach(cml IN LISTS nested)
    get_filename_component(sub ${cml} DIRECTORY)
    list(FILTER kept EXCLUDE REGEX "^${sub}/")
  endforeach()
  set(${var} ${kept} PARENT_SCOPE)
endfunction()

# pomelo_library(<name> DEPS <libs...>)
# One library per folder (static, or shared with POMELO_SHARED_LIBS), built from every source below that folder
# (sub-folders included).
# The link list is exactly what the folder may use: an include from any other
# layer fails to link.
function(pomelo_library name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS
       ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  _pomelo_drop_nested(sources)
  add_library(${name} ${POMELO_LIBRARY_TYPE} ${sources})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
endfunction()

# pomelo_test(<name> DEPS <libs...>): one GoogleTest binary for one library,
# from every .cpp in the calling folder.
function(pomelo_test name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  _pomelo_drop_nested(sources)
  # scratch_dir.cpp is compiled into each binary (not taken from a library, where
  # nothing would pull its initializer in): it gives the binary its own temporary folder.
  add_executable(${name} ${sources} ${PROJECT_SOURCE_DIR}/tests/support/scratch_dir.cpp)
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} test_support GTest::gtest GTest::gmock GTest::gtest_main)
  target_compile_definitions(${name} PRIVATE POMELO_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
  include(GoogleTest)
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST
                       PROPERTIES ENVIRONMENT "POMELO_CONTENT_DIR=${PROJECT_SOURCE_DIR}/content")
endfunction()

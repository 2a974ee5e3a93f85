# One static library per source folder, holding every .cpp in it.
#   orrin_library(<folder> DEPS <targets...>)
function(orrin_library folder)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_library(orrin_${folder} STATIC ${sources})
  target_include_directories(orrin_${folder} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(orrin_${folder} PUBLIC ${ARG_DEPS})
endfunction()

# One GoogleTest program per test folder, every *_test.cpp in it, each test labelled with the folder.
#   orrin_test_suite(<folder> DEPS <targets...>)
function(orrin_test_suite folder)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*_test.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*_support.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(test_${folder} ${sources})
  target_link_libraries(test_${folder} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gmock GTest::gtest_main)
  target_include_directories(test_${folder} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  target_compile_definitions(test_${folder} PRIVATE
    ORRIN_TEST_DATA="${CMAKE_CURRENT_SOURCE_DIR}/data"
    ORRIN_RUNTIME_DIR="${ORRIN_RUNTIME_DIR}"
    ORRIN_EXE="$<TARGET_FILE:orrinsdor>"
    ORRIN_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    ORRIN_BUILD_DIR="${CMAKE_BINARY_DIR}"
    ORRIN_CMAKE="${CMAKE_COMMAND}")
  gtest_discover_tests(test_${folder}
    DISCOVERY_MODE PRE_TEST
    PROPERTIES LABELS ${folder} TIMEOUT 600)
  # The environment is a list, which the discovery's property passing would split into separate
  # properties; it is set on the discovered tests by a file read after theirs instead. Every XDG
  # folder points into the build tree, so no test touches the real home.
  set(env_file ${CMAKE_CURRENT_BINARY_DIR}/test_${folder}_environment.cmake)
  file(WRITE ${env_file}
    "if(test_${folder}_TESTS)\n"
    "  set_tests_properties(\${test_${folder}_TESTS} PROPERTIES ENVIRONMENT "
    "\"SDL_VIDEODRIVER=dummy;SDL_AUDIODRIVER=dummy;XDG_CONFIG_HOME=${CMAKE_BINARY_DIR}/test-config;"
    "XDG_DATA_HOME=${CMAKE_BINARY_DIR}/test-data;XDG_CACHE_HOME=${CMAKE_BINARY_DIR}/test-cache\")\n"
    "endif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${env_file})
endfunction()

# How many test files one compiler run takes: eight built the tests fastest here, both in wall
# time at three jobs and in compiler time; smaller and larger batches cost more.
set(KUZ_TEST_UNITY_BATCH 8 CACHE STRING "Test files per unity batch")

# One ctest test per test suite, or per database suite and engine, not per case: a test process
# costs about a tenth of a second of loading and setting up before its first case, more than most
# cases take, and the cases of one suite set up their own state. The executable is listed when
# ctest starts and it is newer than its list, as gtest_discover_tests' PRE_TEST mode does. One
# case alone: build/test_x --gtest_filter='Suite.Case'.
set(KUZ_TEST_GROUPS_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/KuzTestGroups.cmake)
function(kuz_add_test_groups target)
  set(exe "$<TARGET_FILE:${target}>")
  set(dir "${CMAKE_CURRENT_BINARY_DIR}")
  set(ctest_file "${dir}/${target}_groups.cmake")
  set(include_file "${dir}/${target}_groups_include.cmake")
  file(GENERATE OUTPUT "${include_file}" CONTENT
"if(EXISTS [==[${exe}]==])
  if(NOT EXISTS [==[${ctest_file}]==] OR
     NOT [==[${ctest_file}]==] IS_NEWER_THAN [==[${exe}]==] OR
     NOT [==[${ctest_file}]==] IS_NEWER_THAN [==[${KUZ_TEST_GROUPS_SCRIPT}]==] OR
     NOT [==[${ctest_file}]==] IS_NEWER_THAN \${CMAKE_CURRENT_LIST_FILE})
    include([==[${KUZ_TEST_GROUPS_SCRIPT}]==])
    kuz_test_groups_impl([==[${exe}]==] [==[${dir}]==] [==[${ctest_file}]==] 120 900)
  endif()
  include([==[${ctest_file}]==])
else()
  add_test(${target}_NOT_BUILT ${target}_NOT_BUILT)
endif()
")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${include_file}")
endfunction()

# Builds one GoogleTest executable for a test area (tests/<area>/**.cpp) the same way for every area.
# Every discovered test requires the database templates of the run (kuz_add_db_templates).
function(kuz_add_test_area area dir)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${dir}/*.cpp ${dir}/*.h)
  if(NOT sources)
    return()
  endif()
  set(target test_${area})
  add_executable(${target} ${sources})
  target_link_libraries(${target} PRIVATE kuztestmain kuztestsupport kuztestpch)
  target_precompile_headers(${target} REUSE_FROM kuztestpch)
  # The test files are compiled in batches: each batch parses the shared headers once. A batch
  # names its files by absolute path; the prefix map keeps __FILE__ (gtest's file names) the
  # same in every clone, so that a fresh clone still hits the compiler cache.
  set_target_properties(${target} PROPERTIES UNITY_BUILD ON
                        UNITY_BUILD_BATCH_SIZE ${KUZ_TEST_UNITY_BATCH})
  target_compile_options(${target} PRIVATE -fmacro-prefix-map=${CMAKE_SOURCE_DIR}/=)
  kuz_add_test_groups(${target})
  set_property(GLOBAL APPEND PROPERTY KUZ_TEST_TARGETS ${target})
endfunction()

# The schema is built once per run, not once per test: a ctest fixture builds the templates
# (an SQLite file under the build folder, a template database on KUZ_TEST_PG's server) before
# the first test process and drops them, with any test database left behind, after the last.
function(kuz_add_db_templates)
  get_property(targets GLOBAL PROPERTY KUZ_TEST_TARGETS)
  if(NOT targets)
    return()
  endif()
  list(GET targets 0 runner)
  add_test(NAME kuz_db_templates_prepare COMMAND ${runner} --kuz-prepare-templates)
  add_test(NAME kuz_db_templates_drop COMMAND ${runner} --kuz-drop-templates)
  set_tests_properties(kuz_db_templates_prepare PROPERTIES
    FIXTURES_SETUP kuz_db_templates TIMEOUT 120 ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
  set_tests_properties(kuz_db_templates_drop PROPERTIES
    FIXTURES_CLEANUP kuz_db_templates TIMEOUT 120 ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
endfunction()

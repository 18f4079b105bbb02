# Builds one GoogleTest executable for a test area (tests/<area>/**.cpp) the same way for every area.
# Every discovered test requires the database templates of the run (kuz_add_db_templates).
function(kuz_add_test_area area dir)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${dir}/*.cpp ${dir}/*.h)
  if(NOT sources)
    return()
  endif()
  set(target test_${area})
  add_executable(${target} ${sources} ${CMAKE_SOURCE_DIR}/tests/support/main/test_main.cpp)
  target_link_libraries(${target} PRIVATE kuztestsupport)
  target_precompile_headers(${target} REUSE_FROM kuzpch)
  gtest_discover_tests(${target}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    PROPERTIES TIMEOUT 120 ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
               FIXTURES_REQUIRED kuz_db_templates)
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

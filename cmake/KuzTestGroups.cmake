# Included by ctest, not by the configure step: lists the cases of a GoogleTest executable and
# adds one ctest test per group of them (kuz_add_test_area says why). A group is a test suite, or
# the cases of a database suite on one engine ("Db/Cobro/SQLite", "Db/Cobro/PostgreSQL").

# Writes `ctest_file` with the groups of `exe`, run in `workdir`. `timeout_case` is the time-out of
# one case; a group's is that times its cases, at most `timeout_max`.
function(kuz_test_groups_impl exe workdir ctest_file timeout_case timeout_max)
  if(NOT DEFINED ENV{QT_QPA_PLATFORM})
    set(ENV{QT_QPA_PLATFORM} offscreen)
  endif()
  execute_process(COMMAND "${exe}" --gtest_list_tests
                  WORKING_DIRECTORY "${workdir}"
                  TIMEOUT 60
                  OUTPUT_VARIABLE listing
                  ERROR_VARIABLE errors
                  RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "${exe} --gtest_list_tests ended with ${result}:\n${listing}\n${errors}")
  endif()

  # gtest prints "Suite." and then "  Case" lines, either with a "  # GetParam() = ..." note.
  string(REPLACE ";" "\\;" listing "${listing}")
  string(REPLACE "\n" ";" lines "${listing}")
  set(groups "")
  set(suite "")
  foreach(line IN LISTS lines)
    string(REGEX REPLACE " *#.*$" "" line "${line}")
    if(line STREQUAL "")
      continue()
    endif()
    if(NOT line MATCHES "^  ")
      string(REGEX REPLACE "\\.$" "" suite "${line}")
      continue()
    endif()
    string(STRIP "${line}" case)
    set(engine "")
    if(case MATCHES "/(SQLite|PostgreSQL)$")
      set(engine "${CMAKE_MATCH_1}")
    endif()
    # Variables are named after identifiers made of the names.
    string(MAKE_C_IDENTIFIER "${suite}" sid)
    string(MAKE_C_IDENTIFIER "${suite}|${engine}" id)
    if(NOT DEFINED count_${id})
      list(APPEND groups "${id}")
      set(suite_${id} "${suite}")
      set(sid_${id} "${sid}")
      set(engine_${id} "${engine}")
      set(count_${id} 0)
      set(enabled_${id} 0)
      # The engines the suite's groups run on, each once.
      if(NOT engine STREQUAL "")
        list(APPEND engines_${sid} "${engine}")
      endif()
    elseif(NOT suite_${id} STREQUAL suite)
      # Two suites whose names make one identifier would share a group, and one go unrun.
      message(FATAL_ERROR "${exe}: the suites ${suite_${id}} and ${suite} make one group")
    endif()
    math(EXPR count_${id} "${count_${id}} + 1")
    if(NOT case MATCHES "^DISABLED_" AND NOT suite MATCHES "(^|/)DISABLED_")
      math(EXPR enabled_${id} "${enabled_${id}} + 1")
    endif()
  endforeach()

  set(out "")
  foreach(id IN LISTS groups)
    set(suite "${suite_${id}}")
    set(engine "${engine_${id}}")
    # A name's ':' or '-' would end its pattern in a filter; '?' stands for either.
    string(REGEX REPLACE "[:-]" "?" pattern "${suite}")
    if(engine STREQUAL "")
      set(name "${suite}")
      set(filter "${pattern}.*")
      set(others "${engines_${sid_${id}}}")
      if(others)
        set(negative "")
        foreach(e IN LISTS others)
          list(APPEND negative "${pattern}.*/${e}")
        endforeach()
        list(JOIN negative ":" negative)
        string(APPEND filter "-${negative}")
      endif()
    else()
      set(name "${suite}/${engine}")
      set(filter "${pattern}.*/${engine}")
    endif()
    math(EXPR timeout "${timeout_case} * ${count_${id}}")
    if(timeout GREATER timeout_max)
      set(timeout ${timeout_max})
    endif()
    string(APPEND out
      "add_test([==[${name}]==] [==[${exe}]==] [==[--gtest_filter=${filter}]==])\n"
      "set_tests_properties([==[${name}]==] PROPERTIES WORKING_DIRECTORY [==[${workdir}]==] "
      "TIMEOUT ${timeout} ENVIRONMENT QT_QPA_PLATFORM=offscreen "
      "FIXTURES_REQUIRED kuz_db_templates)\n")
    if(enabled_${id} EQUAL 0)
      string(APPEND out "set_tests_properties([==[${name}]==] PROPERTIES DISABLED TRUE)\n")
    endif()
  endforeach()
  file(WRITE "${ctest_file}" "${out}")
endfunction()

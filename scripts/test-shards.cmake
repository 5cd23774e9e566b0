# Run after a test executable is linked (cmake -P): lists its tests and writes the ctest file
# that runs them in shards, a few processes instead of one per test. A test ALONE names runs
# in a shard of its own. The others share shards whose count follows the executable's measured
# cost: tests * MS_PER_TEST / SHARD_MS, rounded up; test i goes to shard i modulo the count, so
# the tests of one suite spread over the shards. Each shard is run by DRIVER
# (scripts/run-test-shard.sh) with a filter naming its tests.
#
# Variables: NAME (ctest name prefix), EXECUTABLE, WORKING_DIRECTORY, DRIVER, MS_PER_TEST,
# SHARD_MS, ALONE (a regular expression, may be empty), CTEST_FILE (written).

execute_process(
  COMMAND "${EXECUTABLE}" --gtest_list_tests
  WORKING_DIRECTORY "${WORKING_DIRECTORY}"
  TIMEOUT 60
  OUTPUT_VARIABLE listing
  ERROR_VARIABLE errors
  RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${EXECUTABLE} --gtest_list_tests failed (${result}):\n${listing}${errors}")
endif()

# "Suite." lines, each followed by its tests indented by two spaces; a parameterised test
# carries a comment on its parameter, which may hold any character.
string(REGEX REPLACE "#[^\n]*" "" listing "${listing}")
foreach(character ";" "[" "]")
  string(REPLACE "${character}" "" listing "${listing}")
endforeach()
string(REPLACE "\n" ";" lines "${listing}")
set(tests)
set(alone)
set(suite)
foreach(line IN LISTS lines)
  if(line MATCHES "^([A-Za-z0-9_/]+\\.) *$")
    set(suite "${CMAKE_MATCH_1}")
  elseif(suite AND line MATCHES "^  ([A-Za-z0-9_/]+) *$")
    set(test "${suite}${CMAKE_MATCH_1}")
    # Disabled tests are not run, as before.
    if(test MATCHES "(^|[./])DISABLED_")
    elseif(ALONE AND test MATCHES "${ALONE}")
      list(APPEND alone "${test}")
    else()
      list(APPEND tests "${test}")
    endif()
  endif()
endforeach()
list(LENGTH tests count)
list(LENGTH alone alone_count)
if(count EQUAL 0 AND alone_count EQUAL 0)
  file(WRITE "${CTEST_FILE}" "")
  return()
endif()

math(EXPR shared "(${count} * ${MS_PER_TEST} + ${SHARD_MS} - 1) / ${SHARD_MS}")
if(shared LESS 1 AND count GREATER 0)
  set(shared 1)
elseif(shared GREATER count)
  set(shared ${count})
endif()
math(EXPR shards "${shared} + ${alone_count}")

foreach(shard RANGE 1 ${shards})
  set(filter_${shard})
endforeach()
set(index 0)
foreach(test IN LISTS tests)
  math(EXPR shard "${index} % ${shared} + 1")
  string(APPEND filter_${shard} ":${test}")
  math(EXPR index "${index} + 1")
endforeach()
set(shard ${shared})
foreach(test IN LISTS alone)
  math(EXPR shard "${shard} + 1")
  set(filter_${shard} ":${test}")
endforeach()

# ctest starts the costliest tests first; a shard's cost is its share of the estimate, and a
# test of its own, named for its cost, counts twice that.
set(cost 1)
if(count GREATER 0)
  math(EXPR cost "(${count} * ${MS_PER_TEST}) / (${shared} * 1000) + 1")
endif()
math(EXPR alone_cost "${cost} * 2")
set(script "")
foreach(shard RANGE 1 ${shards})
  set(shard_cost ${cost})
  if(shard GREATER shared)
    set(shard_cost ${alone_cost})
  endif()
  string(SUBSTRING "${filter_${shard}}" 1 -1 filter)
  set(test_name "${NAME}/${shard}of${shards}")
  string(APPEND script
    "add_test([==[${test_name}]==] /bin/bash [==[${DRIVER}]==] [==[${EXECUTABLE}]==] "
    "[==[${filter}]==])\n"
    "set_tests_properties([==[${test_name}]==] PROPERTIES WORKING_DIRECTORY "
    "[==[${WORKING_DIRECTORY}]==] COST ${shard_cost})\n")
endforeach()
file(WRITE "${CTEST_FILE}" "${script}")

# Run after a test executable is linked (cmake -P): lists its tests and writes the ctest file
# that runs them in shards, a few processes instead of one per test. The shard count follows
# the executable's measured cost: tests * MS_PER_TEST / SHARD_MS, rounded up. Test i goes to
# shard i modulo the count, so the tests of one suite spread over the shards. Each shard is run
# by DRIVER (scripts/run-test-shard.sh) with a filter naming its tests.
#
# Variables: NAME (ctest name prefix), EXECUTABLE, WORKING_DIRECTORY, DRIVER, MS_PER_TEST,
# SHARD_MS, CTEST_FILE (written).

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
set(suite)
foreach(line IN LISTS lines)
  if(line MATCHES "^([A-Za-z0-9_/]+\\.) *$")
    set(suite "${CMAKE_MATCH_1}")
  elseif(suite AND line MATCHES "^  ([A-Za-z0-9_/]+) *$")
    set(test "${suite}${CMAKE_MATCH_1}")
    # Disabled tests are not run, as before.
    if(NOT test MATCHES "(^|[./])DISABLED_")
      list(APPEND tests "${test}")
    endif()
  endif()
endforeach()
list(LENGTH tests count)
if(count EQUAL 0)
  file(WRITE "${CTEST_FILE}" "")
  return()
endif()

math(EXPR shards "(${count} * ${MS_PER_TEST} + ${SHARD_MS} - 1) / ${SHARD_MS}")
if(shards LESS 1)
  set(shards 1)
elseif(shards GREATER count)
  set(shards ${count})
endif()

foreach(shard RANGE 1 ${shards})
  set(filter_${shard})
endforeach()
set(index 0)
foreach(test IN LISTS tests)
  math(EXPR shard "${index} % ${shards} + 1")
  string(APPEND filter_${shard} ":${test}")
  math(EXPR index "${index} + 1")
endforeach()

# ctest starts the costliest tests first; a shard's cost is its share of the estimate.
math(EXPR cost "(${count} * ${MS_PER_TEST}) / (${shards} * 1000) + 1")
set(script "")
foreach(shard RANGE 1 ${shards})
  string(SUBSTRING "${filter_${shard}}" 1 -1 filter)
  set(test_name "${NAME}/${shard}of${shards}")
  string(APPEND script
    "add_test([==[${test_name}]==] /bin/bash [==[${DRIVER}]==] [==[${EXECUTABLE}]==] "
    "[==[${filter}]==])\n"
    "set_tests_properties([==[${test_name}]==] PROPERTIES WORKING_DIRECTORY "
    "[==[${WORKING_DIRECTORY}]==] COST ${cost})\n")
endforeach()
file(WRITE "${CTEST_FILE}" "${script}")

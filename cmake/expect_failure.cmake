# A test that passes when a command fails in the expected way: it exits non-zero and its output
# (stdout and stderr) matches EXPECT. COMMAND is the command line with its words separated by "|".
#   cmake -DCOMMAND=prog|--opt|value "-DEXPECT=regex" -P expect_failure.cmake
string(REPLACE "|" ";" command "${COMMAND}")
execute_process(COMMAND ${command} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
message("${out}${err}")
if(rc EQUAL 0)
  message(FATAL_ERROR "expected a failure, the command succeeded")
endif()
if(NOT "${out}${err}" MATCHES "${EXPECT}")
  message(FATAL_ERROR "exit code ${rc}, but the output does not match '${EXPECT}'")
endif()

# Runs the canary in one mode: the sanitizer must report the fault and the run must fail.
#   cmake -DCANARY=<program> -DMODE=<address|undefined|leak> -DEXPECT=<regex> -P check_canary.cmake
execute_process(COMMAND "${CANARY}" "${MODE}" RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(status EQUAL 0)
  message(FATAL_ERROR "${MODE}: the program ended well despite its fault; a sanitizer report would not fail the tests\n${err}")
endif()
if(NOT err MATCHES "${EXPECT}")
  message(FATAL_ERROR "${MODE}: no sanitizer report (exit ${status})\n${out}${err}")
endif()
message(STATUS "${MODE}: reported and failed (exit ${status})")

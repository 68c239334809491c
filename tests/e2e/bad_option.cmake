# An unknown option or a bad value prints usage and exits 2.
foreach(args "--no-such-option" "--frames;ten" "--scene;42")
  execute_process(COMMAND ${GAME} ${args} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 2 OR NOT err MATCHES "usage: korvanta")
    message(FATAL_ERROR "korvanta ${args}: exit code ${rc}, expected 2 with usage\n${err}")
  endif()
endforeach()

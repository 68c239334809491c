# Runs the game headless in every scene and fails on a non-zero exit or on any
# warning or error in its log.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
foreach(scene RANGE 0 12)
  execute_process(COMMAND ${GAME} --headless --frames 600 --scene ${scene} --seed 1
                          --prefs-dir ${WORK}/save --log-file ${WORK}/scene${scene}.log
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "scene ${scene}: exit code ${rc}\n${out}\n${err}")
  endif()
  file(READ ${WORK}/scene${scene}.log log)
  if(log MATCHES "\\[(warning|error)\\]")
    message(FATAL_ERROR "scene ${scene} logged a warning or an error:\n${log}")
  endif()
endforeach()
# The plain start (the consent screen) too.
execute_process(COMMAND ${GAME} --headless --frames 600 --prefs-dir ${WORK}/save RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "default start: exit code ${rc}")
endif()

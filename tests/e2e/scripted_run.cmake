# Runs the game headless on a script from a fresh save folder, optionally
# holding a save made beforehand.
#   -DGAME=<korvanta> -DWORK=<scratch dir> -DSCRIPT=<script file> [-DSAVE=<prefs.json text>]
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/save)
if(DEFINED SAVE)
  file(WRITE ${WORK}/save/prefs.json "${SAVE}")
endif()
execute_process(COMMAND ${GAME} --headless --frames 3000 --seed 1 --prefs-dir ${WORK}/save --script ${SCRIPT}
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "exit code ${rc}\n${out}\n${err}")
endif()

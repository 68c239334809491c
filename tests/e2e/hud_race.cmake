# The race screen end to end, in two headless runs of the game on track 1
# with the same seed from an empty save. The first finds the finish the race
# gives (from the results screen's log line) and checks its save; the second
# runs again with the results screen's texts, the medal and the saved money
# and points expected in the script itself, so the same race must give the
# same finish, shown and saved as the award says.
#   -DGAME=<korvanta> -DWORK=<scratch dir> -DSCRIPT_IN=<hud_race.script.in>
include(${CMAKE_CURRENT_LIST_DIR}/track1_save.cmake)
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
file(READ ${SCRIPT_IN} template)

function(play name script)
  file(WRITE ${WORK}/${name}.script "${script}")
  execute_process(COMMAND ${GAME} --headless --scene 3 --seed 1 --prefs-dir ${WORK}/${name}
                          --log-file ${WORK}/${name}.log --script ${WORK}/${name}.script
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "the ${name} run failed (exit code ${rc}):\n${out}\n${err}")
  endif()
endfunction()

# First run: the structure only.
set(RESULT_CHECKS "expect-visible _ResultsScreen/Panel/Place/Position")
set(SAVE_CHECKS "expect-scene 2")
string(CONFIGURE "${template}" script @ONLY)
play(first "${script}")
track1_finish(${WORK}/first.log expected)
require_save(${WORK}/first ${expected_prize} expected)

# Second run: the same race, its results on screen and in the save.
track1_results_checks(expected RESULT_CHECKS)
set(SAVE_CHECKS "expect-pref money ${expected_prize}\nexpect-pref Points \"${expected_points_text}\"")
string(CONFIGURE "${template}" script @ONLY)
play(second "${script}")
require_save(${WORK}/second ${expected_prize} expected)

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
file(READ ${WORK}/first.log log)
if(NOT log MATCHES "RaceResults: ([1-8])(st|nd|rd|th) on track 1, time ([0-9:]+), prize ([0-9]+), points ([0-9]+)")
  message(FATAL_ERROR "the results screen did not report its award:\n${log}")
endif()
set(position ${CMAKE_MATCH_1})
set(suffix ${CMAKE_MATCH_2})
set(time ${CMAKE_MATCH_3})
set(prize ${CMAKE_MATCH_4})
set(points ${CMAKE_MATCH_5})
track1_save(${position} expected)
if(NOT prize EQUAL expected_prize OR NOT points EQUAL expected_points)
  message(FATAL_ERROR "place ${position} on track 1 pays ${expected_prize} and ${expected_points} points, "
                      "the results screen gave ${prize} and ${points}")
endif()
require_save(${WORK}/first ${prize} expected)

# Second run: the same race, its results on screen and in the save.
set(RESULT_CHECKS "expect-text _ResultsScreen/Panel/Place/Position \"POSITION: ${position}${suffix}\"
expect-text _ResultsScreen/Panel/Stats/Time/Line \"time: ${time}\"
expect-text _ResultsScreen/Panel/Stats/Prize/Line \"PRIZE: $${prize}\"
expect-text _ResultsScreen/Panel/Stats/Points/Line \"POINTS: ${points}\"")
set(medals Zelts Sudrabs Bronza)
foreach(i 0 1 2)
  list(GET medals ${i} medal)
  math(EXPR medal_place "${i} + 1")
  if(position EQUAL medal_place)
    string(APPEND RESULT_CHECKS "\nexpect-visible _ResultsScreen/Panel/Place/${medal}")
  else()
    string(APPEND RESULT_CHECKS "\nexpect-hidden _ResultsScreen/Panel/Place/${medal}")
  endif()
endforeach()
set(SAVE_CHECKS "expect-pref money ${prize}\nexpect-pref Points \"${expected_points_text}\"")
string(CONFIGURE "${template}" script @ONLY)
play(second "${script}")
require_save(${WORK}/second ${prize} expected)

# korvanta-sim awards a finish as the results screen does: a one-lap race on
# track 1 into an empty save directory writes the prize, points, best
# position and score its JSON reports; a second, equal race adds the prize
# again and keeps the records. With --no-save nothing is awarded or written.
#   -DSIM=<korvanta-sim> -DWORK=<scratch dir>
include(${CMAKE_CURRENT_LIST_DIR}/track1_save.cmake)
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
set(save ${WORK}/save)

function(race out_var)
  execute_process(COMMAND ${SIM} --track 1 --laps 1 --seed 3 --json ${ARGN}
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "korvanta-sim ${ARGN}: exit code ${rc}\n${out}\n${err}")
  endif()
  set(${out_var} "${out}" PARENT_SCOPE)
endfunction()

race(first --prefs-dir ${save})
string(JSON award_type ERROR_VARIABLE no_award TYPE "${first}" races 0 award)
if(no_award OR NOT award_type STREQUAL "OBJECT")
  message(FATAL_ERROR "the race awarded nothing\n${first}")
endif()
string(JSON award GET "${first}" races 0 award)
string(JSON position GET "${award}" position)
string(JSON prize GET "${award}" prize)
string(JSON points GET "${award}" points)
string(JSON money GET "${award}" money)
# The award is the player's finish in the standings.
string(JSON cars LENGTH "${first}" races 0 standings)
math(EXPR last "${cars} - 1")
foreach(i RANGE ${last})
  string(JSON player GET "${first}" races 0 standings ${i} player)
  if(player)
    string(JSON place GET "${first}" races 0 standings ${i} position)
  endif()
endforeach()
if(NOT place EQUAL position)
  message(FATAL_ERROR "awarded position ${position}, but the player finished ${place}\n${first}")
endif()
track1_save(${position} expected)
if(NOT prize EQUAL expected_prize OR NOT points EQUAL expected_points OR NOT money EQUAL prize)
  message(FATAL_ERROR "position ${position} on track 1 pays ${expected_prize} and ${expected_points} points; "
                      "the award says prize ${prize}, points ${points}, money ${money}")
endif()
require_save(${save} ${prize} expected)

# The same race again: the prize again, the records as they were.
race(second --prefs-dir ${save})
string(JSON second_money GET "${second}" races 0 award money)
math(EXPR twice "2 * ${prize}")
if(NOT second_money EQUAL twice)
  message(FATAL_ERROR "the second race should bring the money to ${twice}, the award says ${second_money}\n${second}")
endif()
require_save(${save} ${twice} expected)

# --no-save: no award, the save untouched.
race(third --prefs-dir ${save} --no-save)
string(JSON third_award TYPE "${third}" races 0 award)
if(NOT third_award STREQUAL "NULL")
  message(FATAL_ERROR "a race with --no-save awarded something\n${third}")
endif()
require_save(${save} ${twice} expected)

# What a save holds after one finish on track 1 from an empty save: the
# integer-array texts of "Points", "Positions" and "Scores" and the prize,
# by finishing position (the game's prize table and the Base64 layout of its
# integer arrays, worked out once).
#   track1_save(POSITION <prefix>) sets <prefix>_prize, _points, _points_text,
#   _positions_text and _scores_text; track1_finish reads a finish from the
#   game's log, track1_results_checks makes the script lines that expect it
#   on the results screen, require_save checks a save against it.

set(_track1_prizes 1000 500 300 100 50 30 20 10)
set(_track1_points 10 5 2 0 0 0 0 0)
set(_track1_points_text
    "AQoAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA=="
    "AQUAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA=="
    "AQIAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA=="
    "AQAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA==")
set(_track1_positions_text
    "AQEAAAD//////////////////////////////////////////w=="
    "AQIAAAD//////////////////////////////////////////w=="
    "AQMAAAD//////////////////////////////////////////w=="
    "AQQAAAD//////////////////////////////////////////w=="
    "AQUAAAD//////////////////////////////////////////w=="
    "AQYAAAD//////////////////////////////////////////w=="
    "AQcAAAD//////////////////////////////////////////w=="
    "AQgAAAD//////////////////////////////////////////w==")
set(_track1_scores_text
    "AfcDAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA=="
    "AQMCAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA=="
    "ATsBAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA=="
    "AXMAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA=="
    "AUEAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA=="
    "AS0AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA=="
    "ASMAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA=="
    "ARkAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA==")

function(track1_save position prefix)
  if(position LESS 1 OR position GREATER 8)
    message(FATAL_ERROR "no finishing position ${position} on track 1")
  endif()
  math(EXPR i "${position} - 1")
  list(GET _track1_prizes ${i} prize)
  list(GET _track1_points ${i} points)
  if(i GREATER 3)
    set(i 3)  # no points from fourth place on
  endif()
  list(GET _track1_points_text ${i} points_text)
  math(EXPR i "${position} - 1")
  list(GET _track1_positions_text ${i} positions_text)
  list(GET _track1_scores_text ${i} scores_text)
  set(${prefix}_prize ${prize} PARENT_SCOPE)
  set(${prefix}_points ${points} PARENT_SCOPE)
  set(${prefix}_points_text ${points_text} PARENT_SCOPE)
  set(${prefix}_positions_text ${positions_text} PARENT_SCOPE)
  set(${prefix}_scores_text ${scores_text} PARENT_SCOPE)
endfunction()

# Fails unless the save in `dir` holds `money` and the three arrays of `prefix`.
function(require_save dir money prefix)
  file(READ ${dir}/prefs.json save)
  string(JSON saved_money GET "${save}" int money)
  string(JSON saved_points GET "${save}" string Points)
  string(JSON saved_positions GET "${save}" string Positions)
  string(JSON saved_scores GET "${save}" string Scores)
  if(NOT saved_money EQUAL money OR NOT saved_points STREQUAL "${${prefix}_points_text}"
     OR NOT saved_positions STREQUAL "${${prefix}_positions_text}" OR NOT saved_scores STREQUAL "${${prefix}_scores_text}")
    message(FATAL_ERROR "the save in ${dir} is not the award's: expected money ${money}, Points ${${prefix}_points_text}, "
                        "Positions ${${prefix}_positions_text}, Scores ${${prefix}_scores_text}\n${save}")
  endif()
endfunction()

# Reads the results screen's log line of a finish on track 1 from `logfile`
# and fails unless its prize and points are the table's for its place. Sets
# <prefix>_position, _suffix ("st", "nd"...), _time, _line (the line from the
# place on) and everything track1_save sets.
function(track1_finish logfile prefix)
  file(READ ${logfile} log)
  if(NOT log MATCHES "RaceResults: (([1-8])(st|nd|rd|th) on track 1, time ([0-9:]+), prize ([0-9]+), points ([0-9]+)[^\n]*)")
    message(FATAL_ERROR "the results screen did not report its award in ${logfile}:\n${log}")
  endif()
  set(line "${CMAKE_MATCH_1}")
  set(position ${CMAKE_MATCH_2})
  set(suffix ${CMAKE_MATCH_3})
  set(time ${CMAKE_MATCH_4})
  set(prize ${CMAKE_MATCH_5})
  set(points ${CMAKE_MATCH_6})
  track1_save(${position} table)
  if(NOT prize EQUAL table_prize OR NOT points EQUAL table_points)
    message(FATAL_ERROR "place ${position} on track 1 pays ${table_prize} and ${table_points} points, "
                        "the results screen gave ${prize} and ${points}")
  endif()
  foreach(field position suffix time line)
    set(${prefix}_${field} "${${field}}" PARENT_SCOPE)
  endforeach()
  foreach(field prize points points_text positions_text scores_text)
    set(${prefix}_${field} "${table_${field}}" PARENT_SCOPE)
  endforeach()
endfunction()

# Script lines expecting the results screen to show the finish read by
# track1_finish(... prefix): place, time, prize, points and the medal (or none).
function(track1_results_checks prefix out)
  set(checks "expect-text _ResultsScreen/Panel/Place/Position \"POSITION: ${${prefix}_position}${${prefix}_suffix}\"
expect-text _ResultsScreen/Panel/Stats/Time/Line \"time: ${${prefix}_time}\"
expect-text _ResultsScreen/Panel/Stats/Prize/Line \"PRIZE: $${${prefix}_prize}\"
expect-text _ResultsScreen/Panel/Stats/Points/Line \"POINTS: ${${prefix}_points}\"")
  set(medals Zelts Sudrabs Bronza)
  foreach(i 0 1 2)
    list(GET medals ${i} medal)
    math(EXPR medal_place "${i} + 1")
    if(${${prefix}_position} EQUAL ${medal_place})
      string(APPEND checks "\nexpect-visible _ResultsScreen/Panel/Place/${medal}")
    else()
      string(APPEND checks "\nexpect-hidden _ResultsScreen/Panel/Place/${medal}")
    endif()
  endforeach()
  set(${out} "${checks}" PARENT_SCOPE)
endfunction()

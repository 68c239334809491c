# What a save holds after one finish on track 1 from an empty save: the
# integer-array texts of "Points", "Positions" and "Scores" and the prize,
# by finishing position (the game's prize table and the Base64 layout of its
# integer arrays, worked out once).
#   track1_save(POSITION <prefix>) sets <prefix>_prize, _points, _points_text,
#   _positions_text and _scores_text.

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

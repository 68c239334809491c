# The whole game end to end in a real window (run under Xvfb), with rendering
# and audio (OpenAL's null output), saving a picture of every screen.
#
#   1. The first launch's script runs headless once to learn the finish the
#      race gives (from the results screen's log line); the award it makes
#      must be the one the prize table gives for that place.
#   2. The same script runs in a 640x360 window with a fixed frame time, the
#      results it must show and save written into it: the drawn game must
#      race exactly as the headless one and show and save the same award.
#   3. The same player comes back with money enough for car 2 (the window
#      run's own save, topped up), buys it and races it, in the window.
#
# Every picture must exist, be a 640x360 PNG and hold more than a flat frame;
# neither window run may log a warning or an error.
#   -DGAME=<korvanta> -DWORK=<scratch dir under the build tree>
#   -DSCRIPT_IN=<windowed_playthrough.script.in> -DCAR2_IN=<windowed_car2.script.in>
include(${CMAKE_CURRENT_LIST_DIR}/track1_save.cmake)
set(SHOTS ${WORK}/screenshots)
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK} ${SHOTS})
message(STATUS "screenshots of the windowed playthrough: ${SHOTS}")
set(width 640)
set(height 360)
set(car2_price 7000)
set(car2_money 8000)

# Runs the game on `script` with the save folder `save`; extra arguments go to the game.
function(play name script save)
  file(WRITE ${WORK}/${name}.script "${script}")
  execute_process(COMMAND ${CMAKE_COMMAND} -E env ALSOFT_DRIVERS=null
                          ${GAME} --seed 1 --prefs-dir ${save} --log-file ${WORK}/${name}.log
                          --script ${WORK}/${name}.script ${ARGN}
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    file(READ ${WORK}/${name}.log log)
    message(FATAL_ERROR "the ${name} run failed (exit code ${rc}):\n${log}\n${err}")
  endif()
endfunction()

# A window run drew through OpenGL, sounded through OpenAL and logged nothing wrong.
function(require_clean_window_run name)
  file(READ ${WORK}/${name}.log log)
  if(NOT log MATCHES "Platform: [a-z0-9]+ window, OpenGL")
    message(FATAL_ERROR "the ${name} run opened no OpenGL window:\n${log}")
  endif()
  if(NOT log MATCHES "Audio: opened device")
    message(FATAL_ERROR "the ${name} run opened no audio device:\n${log}")
  endif()
  if(log MATCHES "\\[(warning|error)\\]")
    message(FATAL_ERROR "the ${name} run logged a warning or an error:\n${log}")
  endif()
endfunction()

# Every named picture is a PNG of the window's size with more in it than one colour.
function(require_pictures)
  foreach(picture ${ARGN})
    set(path ${SHOTS}/${picture}.png)
    if(NOT EXISTS ${path})
      message(FATAL_ERROR "no screenshot ${path}")
    endif()
    file(READ ${path} header LIMIT 24 HEX)
    string(SUBSTRING "${header}" 0 16 signature)
    string(SUBSTRING "${header}" 32 8 w)
    string(SUBSTRING "${header}" 40 8 h)
    math(EXPR w "0x${w}")
    math(EXPR h "0x${h}")
    if(NOT signature STREQUAL "89504e470d0a1a0a" OR NOT w EQUAL width OR NOT h EQUAL height)
      message(FATAL_ERROR "${path} is not a ${width}x${height} PNG (signature ${signature}, ${w}x${h})")
    endif()
    # A flat or nearly empty frame compresses to a few kilobytes; a screen of the game does not.
    file(SIZE ${path} bytes)
    if(bytes LESS 12000)
      message(FATAL_ERROR "${path} holds almost nothing (${bytes} bytes): a blank frame?")
    endif()
  endforeach()
endfunction()

file(READ ${SCRIPT_IN} template)

# --- 1. the finish, headless ---
set(RESULT_CHECKS "expect-visible _ResultsScreen/Panel/Place/Position")
set(SAVE_CHECKS "expect-scene 2")
string(CONFIGURE "${template}" script @ONLY)
play(probe "${script}" ${WORK}/probe-save --headless)
track1_finish(${WORK}/probe.log fin)
require_save(${WORK}/probe-save ${fin_prize} fin)

# --- 2. the same in a window ---
track1_results_checks(fin RESULT_CHECKS)
set(SAVE_CHECKS "expect-scene 2
expect-pref money ${fin_prize}
expect-pref Points \"${fin_points_text}\"
expect-pref Positions \"${fin_positions_text}\"
expect-text Money/Value \"${fin_prize}\"")
string(CONFIGURE "${template}" script @ONLY)
play(window "${script}" ${WORK}/player --fixed-fps 60 --size ${width}x${height})
require_clean_window_run(window)
file(READ ${WORK}/window.log log)
string(FIND "${log}" "RaceResults: ${fin_line}" at)
if(at LESS 0)
  message(FATAL_ERROR "the window run did not race as the headless one (${fin_line}):\n${log}")
endif()
require_save(${WORK}/player ${fin_prize} fin)
require_pictures(01_consent 02_ad_partner_consent 03_menu 04_settings 05_garage 06_carousel 07_carousel_locked
                 08_loading 09_countdown 10_mid_race 11_pause 12_results 13_interstitial 14_garage_after)

# --- 3. back with money for car 2 ---
file(COPY ${WORK}/player/ DESTINATION ${WORK}/player2)
file(READ ${WORK}/player2/prefs.json save)
string(JSON save SET "${save}" int money ${car2_money})
file(WRITE ${WORK}/player2/prefs.json "${save}")
file(READ ${CAR2_IN} template)
set(MONEY ${car2_money})
set(POINTS ${fin_points})
math(EXPR MONEY_AFTER "${car2_money} - ${car2_price}")
set(BEST_RACE "BEST RACE: ${fin_position}${fin_suffix}")
string(CONFIGURE "${template}" script @ONLY)
play(car2 "${script}" ${WORK}/player2 --fixed-fps 60 --size ${width}x${height})
require_clean_window_run(car2)
require_pictures(21_garage_car2 22_carousel_after_purchase 23_car2_mid_race 24_garage_car2_owned)
message(STATUS "screenshots of the windowed playthrough: ${SHOTS}")

# The player's car driven to the finish of track 1 by scripted input alone, in
# a real window: MODE keys (keyboard only) or touch (fingers on the on-screen
# wheel and pedals, with the wheel scheme stored in the save). The script is
# made by driving the same race headless (DRIVER), then played back in the
# window with the same fixed frame time, in a small window (a quarter of
# 1280x720: the frames draw faster and the drive is the same). Fails unless the game exits 0, the
# log says the player finished, and the computer never took the car.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/make ${WORK}/play)
if(MODE STREQUAL "touch")
  foreach(dir make play)
    file(WRITE ${WORK}/${dir}/prefs.json "{\"version\": 1, \"int\": {\"accSteering\": 0}, \"float\": {}, \"string\": {}}\n")
  endforeach()
endif()
execute_process(COMMAND ${DRIVER} --mode ${MODE} --scene 3 --seed 1 --prefs-dir ${WORK}/make --out ${WORK}/drive.script --size 640x360
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "making the script: exit code ${rc}\n${out}\n${err}")
endif()
execute_process(COMMAND ${GAME} --scene 3 --seed 1 --fixed-fps 60 --size 640x360 --prefs-dir ${WORK}/play
                        --script ${WORK}/drive.script --log-file ${WORK}/play.log --screenshot ${WORK}/finish.png
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
file(READ ${WORK}/play.log log)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "playing the script: exit code ${rc}\n${log}\n${err}")
endif()
if(NOT log MATCHES "Player Finished")
  message(FATAL_ERROR "the player's car did not finish:\n${log}")
endif()
if(log MATCHES "Autopilot: the computer drives")
  message(FATAL_ERROR "the computer drove the player's car:\n${log}")
endif()

# Bad input from outside ends with a clear message and exit code 2, never a
# crash, a hang or a silent success: a script that is a folder, a screenshot
# into a folder that does not exist (no folder is made), an option value of a
# 100 kB (the message stays short).
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
string(REPEAT "9" 100000 huge)

function(expect_refused want)
  execute_process(COMMAND ${GAME} --headless --frames 1 --prefs-dir ${WORK}/save ${ARGN}
                  RESULT_VARIABLE rc ERROR_VARIABLE err TIMEOUT 60)
  string(LENGTH "${err}" errLength)
  if(NOT rc EQUAL 2 OR NOT err MATCHES "${want}" OR errLength GREATER 2000)
    string(SUBSTRING "${err}" 0 300 shown)
    message(FATAL_ERROR "expected exit 2 and \"${want}\" in a short message; got ${rc}:\n${shown}")
  endif()
endfunction()

expect_refused("cannot read the script" --script ${WORK})
expect_refused("does not exist" --screenshot ${WORK}/missing/shot.png)
expect_refused("takes a whole number" --frames ${huge})
if(EXISTS ${WORK}/missing)
  message(FATAL_ERROR "--screenshot made the folder ${WORK}/missing")
endif()

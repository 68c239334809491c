# The benchmark report with tiny settings: it must finish without a failed
# measurement and print a figure on every row of its table (the races on
# tracks 1, 5 and 9, the physics step, the drawn race on every track, the
# start-up to the menu and the track scene loads, in a window and headless),
# and its JSON must hold the same rows. No figure is judged: only that each
# was measured.
#   -DREPORT=<bench/report> -DBUILD=<build folder> -DWORK=<scratch dir>
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
execute_process(COMMAND ${REPORT} --quick --build ${BUILD} --json ${WORK}/report.json
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "bench/report --quick failed (exit code ${rc}):\n${out}\n${err}")
endif()

set(rows)
foreach(t 1 5 9)
  list(APPEND rows "8-car race, track ${t}, headless|speedup x")
endforeach()
list(APPEND rows "physics step, 8 cars driving|us/step" "physics step, 8 cars pushing|us/step")
foreach(t RANGE 1 9)
  list(APPEND rows "race drawn, track ${t}, 1280x720|fps")
endforeach()
list(APPEND rows "start-up to the main menu, window|ms" "start-up to the main menu, headless|ms")
foreach(t 1 5 9)
  list(APPEND rows "track ${t} scene load, window|ms" "track ${t} scene load, headless|ms")
endforeach()

foreach(row ${rows})
  string(REPLACE "|" ";" parts "${row}")
  list(GET parts 0 name)
  list(GET parts 1 unit)
  # The row's own words, taken literally (the table's "|" too), then its median and range.
  string(REGEX REPLACE "([][.+*?^$()|])" "\\\\\\1" pattern "| ${name} | ${unit} | ")
  if(NOT out MATCHES "${pattern}[0-9]+(\\.[0-9]+)? \\| [0-9.]+-[0-9.]+ \\|")
    message(FATAL_ERROR "the report has no figure for \"${name}\" (${unit}):\n${out}")
  endif()
endforeach()

file(READ ${WORK}/report.json json)
string(JSON count LENGTH "${json}" rows)
list(LENGTH rows expected)
if(NOT count EQUAL expected)
  message(FATAL_ERROR "the report's JSON has ${count} rows, the table ${expected}:\n${json}")
endif()
math(EXPR last "${count} - 1")
foreach(i RANGE ${last})
  string(JSON name GET "${json}" rows ${i} name)
  string(JSON median ERROR_VARIABLE missing GET "${json}" rows ${i} summary median)
  if(missing OR NOT median GREATER 0)
    message(FATAL_ERROR "the report's JSON row \"${name}\" has no median (${missing})")
  endif()
endforeach()

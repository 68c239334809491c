# korvanta-sim --soak: a short soak over three tracks reports every race and
# car finished, NaN checks made and none found, memory figures, and exits 0;
# a soak of no races is refused with exit 2.
#   -DSIM=<korvanta-sim>
execute_process(COMMAND ${SIM} --soak 3 --laps 1 --opponents 1 --seed 3 --json
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "korvanta-sim --soak 3: exit code ${rc}\n${out}\n${err}")
endif()

function(expect key expected)
  string(JSON value ERROR_VARIABLE error GET "${out}" soak ${key})
  if(error OR NOT "${value}" STREQUAL "${expected}")
    message(FATAL_ERROR "soak.${key} is '${value}' (${error}), expected '${expected}'\n${out}")
  endif()
endfunction()
expect(races 3)
expect(races_every_car_finished 3)
expect(cars 6)
expect(cars_finished 6)
expect(nan_found 0)
expect(goal_met ON)

string(JSON rolls ERROR_VARIABLE error GET "${out}" soak roll_overs)
if(error OR rolls LESS 0)
  message(FATAL_ERROR "soak.roll_overs is '${rolls}' (${error})\n${out}")
endif()
string(JSON checks GET "${out}" soak nan_checks)
string(JSON final GET "${out}" soak final_rss_mb)
string(JSON peak GET "${out}" soak peak_rss_mb)
if(checks LESS 1000 OR final LESS_EQUAL 0 OR peak LESS final)
  message(FATAL_ERROR "implausible figures: nan_checks ${checks}, final_rss_mb ${final}, peak_rss_mb ${peak}\n${out}")
endif()
# The races cycle the tracks (1, 2, 3) with car 1 and their own seeds.
foreach(i 0 1 2)
  string(JSON track GET "${out}" soak per_race ${i} track)
  string(JSON car GET "${out}" soak per_race ${i} car)
  math(EXPR want "${i} + 1")
  if(NOT track EQUAL want OR NOT car EQUAL 1)
    message(FATAL_ERROR "race ${want} ran track ${track} with car ${car}\n${out}")
  endif()
endforeach()

execute_process(COMMAND ${SIM} --soak 0 RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 2 OR NOT err MATCHES "--soak")
  message(FATAL_ERROR "korvanta-sim --soak 0: exit code ${rc}, expected 2 with a message naming --soak\n${err}")
endif()

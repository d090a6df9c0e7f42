# Runs one benchmark briefly and fails when it prints more than its figures (the library's warnings, or the
# game's log lines, which go to the file named by SKYHOP_BENCH_LOG).
# Usage: cmake -DBENCH=binary -DLOG=file -P quiet_log.cmake
file(REMOVE ${LOG})
execute_process(COMMAND ${CMAKE_COMMAND} -E env SKYHOP_BENCH_LOG=${LOG}
  ${BENCH} --benchmark_filter=/1 --benchmark_min_time=0.001
  OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "${BENCH} failed:\n${out}${err}")
endif()
if("${out}${err}" MATCHES "WARNING")
  message(FATAL_ERROR "the benchmark prints more than its figures:\n${out}${err}")
endif()
if("${out}${err}" MATCHES "本次屏幕宽度为")
  message(FATAL_ERROR "the game's log lines reached the benchmark's output:\n${out}${err}")
endif()
file(READ ${LOG} logged)
if(NOT logged MATCHES "本次屏幕宽度为")
  message(FATAL_ERROR "the game's log lines are not in ${LOG}:\n${logged}")
endif()

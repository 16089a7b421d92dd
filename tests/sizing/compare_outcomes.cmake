# Runs two builds' sizing-outcomes on the same cases and fails on the first line that differs.
# Usage: cmake -DTHIS=... -DOTHER=... -DCASES=... -DWORK_DIR=... -P this
foreach(side IN ITEMS THIS OTHER)
  execute_process(COMMAND ${${side}} ${CASES} OUTPUT_FILE ${WORK_DIR}/outcomes-${side}.txt
                  RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${${side}} failed: ${status}")
  endif()
endforeach()
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${WORK_DIR}/outcomes-THIS.txt
                        ${WORK_DIR}/outcomes-OTHER.txt RESULT_VARIABLE different)
if(different)
  execute_process(COMMAND diff ${WORK_DIR}/outcomes-THIS.txt ${WORK_DIR}/outcomes-OTHER.txt
                  OUTPUT_VARIABLE differences)
  string(SUBSTRING "${differences}" 0 4000 shown)
  message(FATAL_ERROR "the two builds size differently:\n${shown}")
endif()
file(STRINGS ${WORK_DIR}/outcomes-THIS.txt listed)
list(LENGTH listed count)
message(STATUS "${count} cases sized alike")

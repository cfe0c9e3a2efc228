# A walk given a folder that holds someone's database leaves it as it was: the walk stops and says
# why. The walk's driver is a stand-in, and no program is found, so nothing waits for a display.
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}/driver")
file(WRITE "${WORK}/tulmo-final.db" "someone's database")
file(WRITE "${WORK}/driver/atspi_driver.py"
     "Gui = walk = _role = _name = log = wait_for = None\n")
execute_process(
  COMMAND ${CMAKE_COMMAND} -E env WORK=${WORK} ATSPI_DRIVER_DIR=${WORK}/driver TULMO_BUILD_DIR=${WORK}/no-build
          ${PYTHON} ${WALK}
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 60)
if(NOT EXISTS "${WORK}/tulmo-final.db")
  message(FATAL_ERROR "the walk removed the folder it was given (exit ${rc}): ${err}")
endif()
file(READ "${WORK}/tulmo-final.db" kept)
if(NOT kept STREQUAL "someone's database")
  message(FATAL_ERROR "the walk replaced the database it found: ${err}")
endif()
if(rc EQUAL 0 OR NOT err MATCHES "is not empty")
  message(FATAL_ERROR "the walk did not stop with its reason (exit ${rc}): ${out}${err}")
endif()
file(REMOVE_RECURSE "${WORK}")

# cmake -DSOURCE=<tree> -DWORK=<scratch folder> -P BuildScriptOptions.cmake
# scripts/build.sh with a stand-in cmake that logs its calls: the options given in TULMO_CMAKE_ARGS
# reach a build folder that already exists, not only a new one, and without options an existing
# folder is built as it is configured.
cmake_policy(SET CMP0007 NEW)  # a case keeps its empty fields
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}/bin")
file(WRITE "${WORK}/bin/cmake" "#!/bin/sh\necho \"$*\" >> \"${WORK}/calls.log\"\n")
file(CHMOD "${WORK}/bin/cmake" PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)

# name | whether the build folder exists | TULMO_CMAKE_ARGS | the configure call expected ("" none)
set(cases
  "new folder|NO|-DTULMO_SANITIZE=ON -DX=1|-S ${SOURCE} -B ${WORK}/build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTULMO_SANITIZE=ON -DX=1"
  "existing folder with options|YES|-DTULMO_SANITIZE=ON -DX=1|-S ${SOURCE} -B ${WORK}/build -DTULMO_SANITIZE=ON -DX=1"
  "existing folder without options|YES||")
foreach(case ${cases})
  string(REPLACE "|" ";" fields "${case}")
  list(GET fields 0 name)
  list(GET fields 1 exists)
  list(GET fields 2 args)
  list(GET fields 3 configure)
  file(REMOVE_RECURSE "${WORK}/build")
  file(REMOVE "${WORK}/calls.log")
  if(exists)
    file(WRITE "${WORK}/build/build.ninja" "")
  endif()
  execute_process(COMMAND env "PATH=${WORK}/bin:$ENV{PATH}" "TULMO_BUILD_DIR=${WORK}/build"
                          "TULMO_CMAKE_ARGS=${args}" TULMO_JOBS=1 bash "${SOURCE}/scripts/build.sh"
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(SEND_ERROR "${name}: build.sh failed (${rc}):\n${out}${err}")
    continue()
  endif()
  file(STRINGS "${WORK}/calls.log" calls)
  set(expected "--build ${WORK}/build -j 1")
  if(NOT configure STREQUAL "")
    set(expected "${configure};${expected}")
  endif()
  if(NOT calls STREQUAL expected)
    message(SEND_ERROR "${name}: build.sh called cmake as\n  ${calls}\ninstead of\n  ${expected}")
  endif()
endforeach()
file(REMOVE_RECURSE "${WORK}")

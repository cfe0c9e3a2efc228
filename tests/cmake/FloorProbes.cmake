# cmake -DBINARY=<build tree> -DPROBES=<floor_probe_name:floor:header;...>
#       -DSOURCE=<tree> -DWORK=<scratch folder> -DRELATIVE=<probe file:folder;...> -P FloorProbes.cmake
# Builds each probe; one that names a header must fail for that header not being found, the one
# that names none must build. Then a copy of the tree with each relative probe laid in its folder,
# where its "../" would find the header beside it, must fail to configure and name every one.
foreach(probe ${PROBES})
  string(REPLACE ":" ";" fields "${probe}")
  list(LENGTH fields count)
  list(GET fields 0 target)
  set(header "")
  if(count GREATER 2)
    list(GET fields 2 header)
  endif()
  execute_process(COMMAND "${CMAKE_COMMAND}" --build "${BINARY}" --target ${target}
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(header STREQUAL "")
    if(NOT rc EQUAL 0)
      message(SEND_ERROR "${target} names only lower floors and still did not build:\n${out}${err}")
    endif()
  elseif(rc EQUAL 0)
    message(SEND_ERROR "${target} includes ${header}, above its floor, and still built")
  # GCC's words, then clang's.
  elseif(NOT "${out}${err}" MATCHES "${header}: No such file|'${header}' file not found")
    message(SEND_ERROR "${target} failed for another reason than the upward include:\n${out}${err}")
  endif()
endforeach()

file(REMOVE_RECURSE "${WORK}")
file(COPY "${SOURCE}/" DESTINATION "${WORK}/src" REGEX "^${SOURCE}/(build[^/]*|\\.git)$" EXCLUDE)
set(placed)
foreach(probe ${RELATIVE})
  string(REPLACE ":" ";" fields "${probe}")
  list(GET fields 0 file)
  list(GET fields 1 folder)
  file(COPY "${SOURCE}/tests/cmake/probes/${file}" DESTINATION "${WORK}/src/${folder}")
  list(APPEND placed "${folder}/${file}")
endforeach()
execute_process(COMMAND "${CMAKE_COMMAND}" -S "${WORK}/src" -B "${WORK}/build"
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(rc EQUAL 0)
  message(SEND_ERROR "A tree holding ${placed} still configured")
endif()
foreach(file ${placed})
  if(NOT err MATCHES "relative path.*${file}: *# *include")
    message(SEND_ERROR "The configure did not name ${file} for its relative include:\n${out}${err}")
  endif()
endforeach()
file(REMOVE_RECURSE "${WORK}")

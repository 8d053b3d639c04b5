# Builds each probe target named in PROBES; a probe whose name is not "control" must fail with
# the engine's own message, and the control must build.
foreach(probe IN LISTS PROBES)
  execute_process(COMMAND ${CMAKE_COMMAND} --build ${BUILD_DIR} --target layer_probe_${probe}
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(probe STREQUAL "control")
    if(NOT rc EQUAL 0)
      message(FATAL_ERROR "the control probe does not build:\n${out}")
    endif()
  elseif(rc EQUAL 0)
    message(FATAL_ERROR "probe ${probe} built: the build lets a game file include it")
  elseif(NOT out MATCHES "(is the engine's: game code reaches it|is private to engine/)")
    message(FATAL_ERROR "probe ${probe} failed for another reason:\n${out}")
  else()
    message(STATUS "probe ${probe}: refused")
  endif()
endforeach()

# Run by CPack once the ZIP is made (CPACK_POST_BUILD_SCRIPTS): gives every entry the same
# time, order, permissions and owner on every build, so that two builds of one commit give
# the same bytes. The time is SOURCE_DATE_EPOCH when set, otherwise the last commit's.
include(${CMAKE_CURRENT_LIST_DIR}/epoca.cmake)

foreach(zip ${CPACK_PACKAGE_FILES})
  # A ZIP keeps local times: the same hour in every time zone needs UTC.
  execute_process(COMMAND ${CMAKE_COMMAND} -E env TZ=UTC
                          strip-nondeterminism --type zip --timestamp ${epoca} ${zip}
                  RESULT_VARIABLE resultado)
  if(NOT resultado EQUAL 0)
    message(FATAL_ERROR "strip-nondeterminism falhou em ${zip}")
  endif()
endforeach()

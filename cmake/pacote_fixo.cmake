# Run by CPack once the ZIP is made (CPACK_POST_BUILD_SCRIPTS): gives every entry the same
# time, order, permissions and owner on every build, so that two builds of one commit give
# the same bytes. The time is SOURCE_DATE_EPOCH when set, otherwise the last commit's.
if(DEFINED ENV{SOURCE_DATE_EPOCH})
  set(epoca $ENV{SOURCE_DATE_EPOCH})
else()
  execute_process(COMMAND git -C "${CPACK_CARREGA_FONTE}" log -1 --format=%ct
                  OUTPUT_VARIABLE epoca OUTPUT_STRIP_TRAILING_WHITESPACE
                  RESULT_VARIABLE resultado ERROR_QUIET)
  if(NOT resultado EQUAL 0 OR NOT epoca MATCHES "^[0-9]+$")
    message(FATAL_ERROR "Sem SOURCE_DATE_EPOCH e sem o último commit de ${CPACK_CARREGA_FONTE}: "
                        "defina SOURCE_DATE_EPOCH para dar a hora às entradas do ZIP.")
  endif()
endif()

foreach(zip ${CPACK_PACKAGE_FILES})
  # A ZIP keeps local times: the same hour in every time zone needs UTC.
  execute_process(COMMAND ${CMAKE_COMMAND} -E env TZ=UTC
                          strip-nondeterminism --type zip --timestamp ${epoca} ${zip}
                  RESULT_VARIABLE resultado)
  if(NOT resultado EQUAL 0)
    message(FATAL_ERROR "strip-nondeterminism falhou em ${zip}")
  endif()
endforeach()

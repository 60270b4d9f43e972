# The time that a build of one commit gives to what it packs, the same on every build:
# SOURCE_DATE_EPOCH when set, otherwise the last commit's, into the variable epoca.
# Needs CPACK_CARREGA_FONTE, the source folder, for the commit. Included by the scripts that
# CPack and the install run.
if(DEFINED ENV{SOURCE_DATE_EPOCH})
  set(epoca $ENV{SOURCE_DATE_EPOCH})
else()
  execute_process(COMMAND git -C "${CPACK_CARREGA_FONTE}" log -1 --format=%ct
                  OUTPUT_VARIABLE epoca OUTPUT_STRIP_TRAILING_WHITESPACE
                  RESULT_VARIABLE resultado ERROR_QUIET)
  if(NOT resultado EQUAL 0)
    set(epoca "")
  endif()
endif()
if(NOT epoca MATCHES "^[0-9]+$")
  message(FATAL_ERROR "Sem SOURCE_DATE_EPOCH e sem o último commit de ${CPACK_CARREGA_FONTE}: "
                      "defina SOURCE_DATE_EPOCH para dar a data ao que o pacote leva.")
endif()

# The case of a serial port that never answers (ROTEIRO hostil_porta_serial) runs through
# porta_serial.sh, which gives COM1 of the prefix a silent pseudo-terminal for its duration
# and then takes it back; registered like the other cases of each architecture.
foreach(arq 64 32)
  add_test(NAME e2e_${arq}_hostil_porta_serial
           COMMAND ${E2E_DIR}/porta_serial.sh ${arq} ${CMAKE_BINARY_DIR}/e2e/${arq} ${E2E_WIN${arq}}
                   hostil_porta_serial)
  set_tests_properties(e2e_${arq}_hostil_porta_serial PROPERTIES FIXTURES_REQUIRED e2e_${arq} RESOURCE_LOCK e2e_${arq}
                                                                 TIMEOUT 200 LABELS e2e SKIP_RETURN_CODE 77)
endforeach()

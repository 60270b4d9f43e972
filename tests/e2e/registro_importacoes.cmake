# The import tables of the programs that go to the lab PCs: carrega_fpga.exe, converte_prom.exe
# and placa_simulada.exe of both Windows builds. The 32-bit ones must run on Windows XP SP3:
# only KERNEL32, USER32, GDI32 and msvcrt, and only functions of tests/importacoes/xp_sp3.txt.
# The 64-bit ones are held to the same four DLLs. They take the architecture's lock, so that
# no build relinks a program while it is read. A last test shows the check refusing a program
# built to break it.
set(pasta_importacoes ${CMAKE_SOURCE_DIR}/tests/importacoes)
foreach(arq 64 32)
  if(arq EQUAL 64)
    set(opcao --so-dlls)
  else()
    set(opcao "")
  endif()
  foreach(exe carrega_fpga converte_prom placa_simulada)
    add_test(NAME importacoes_${arq}_${exe}
             COMMAND ${pasta_importacoes}/verifica.sh ${opcao} ${E2E_WIN${arq}}/${exe}.exe)
    set_tests_properties(importacoes_${arq}_${exe} PROPERTIES RESOURCE_LOCK e2e_${arq} TIMEOUT 60
                                                              LABELS importacoes)
  endforeach()
endforeach()
add_test(NAME importacoes_autoteste
         COMMAND ${pasta_importacoes}/autoteste.sh ${CMAKE_BINARY_DIR}/importacoes_autoteste)
set_tests_properties(importacoes_autoteste PROPERTIES TIMEOUT 120 LABELS importacoes)

# The release packages of both Windows builds: one test builds the ZIP (target "package")
# afresh, the next checks what it holds and its checksum. They take the architecture's lock,
# so that the build never relinks a program while an end-to-end case runs it. A last test
# builds the current commit twice in folders of its own and compares the bytes.
foreach(arq 64 32)
  set(pasta ${E2E_WIN${arq}})
  set(zip ${pasta}/carrega_fpga-${PROJECT_VERSION}-win${arq}.zip)
  add_test(NAME pacote_win${arq}_gera
           COMMAND sh -c "rm -f \"$1\" \"$1.sha256\" && \"$2\" --build \"$3\" --target package"
                   sh ${zip} ${CMAKE_COMMAND} ${pasta})
  add_test(NAME pacote_win${arq}_conteudo
           COMMAND ${CMAKE_SOURCE_DIR}/tests/pacote/verifica_pacote.sh ${zip})
  set_tests_properties(pacote_win${arq}_gera PROPERTIES
                       FIXTURES_SETUP pacote_win${arq} RESOURCE_LOCK e2e_${arq}
                       TIMEOUT 900 LABELS pacote)
  set_tests_properties(pacote_win${arq}_conteudo PROPERTIES
                       FIXTURES_REQUIRED pacote_win${arq} TIMEOUT 60 LABELS pacote)
endforeach()
add_test(NAME pacote_reproduzivel
         COMMAND ${CMAKE_SOURCE_DIR}/tests/pacote/reproduz.sh ${CMAKE_SOURCE_DIR}
                 ${CMAKE_BINARY_DIR}/pacote_reproduzivel)
set_tests_properties(pacote_reproduzivel PROPERTIES TIMEOUT 900 LABELS pacote)
# The layout check of the guide, shown refusing each fault it is there for.
add_test(NAME pacote_diagramacao_autoteste
         COMMAND ${CMAKE_SOURCE_DIR}/tests/pacote/autoteste_diagramacao.sh)
set_tests_properties(pacote_diagramacao_autoteste PROPERTIES TIMEOUT 60 LABELS pacote)
# The check that the guide shows every message, shown missing what it must see.
add_test(NAME pacote_mensagens_autoteste
         COMMAND ${CMAKE_SOURCE_DIR}/tests/pacote/autoteste_mensagens.sh)
set_tests_properties(pacote_mensagens_autoteste PROPERTIES TIMEOUT 60 LABELS pacote)

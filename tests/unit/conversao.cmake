# The PROM hex conversion and the converte_prom tool built from it.
teste_unitario(teste_conversao ${CMAKE_CURRENT_SOURCE_DIR}/teste_conversao.cpp LIBS nucleo_envio)

teste_unitario(teste_converte_prom ${CMAKE_CURRENT_SOURCE_DIR}/teste_converte_prom.cpp)
target_compile_definitions(teste_converte_prom PRIVATE CONVERTE_PROM="$<TARGET_FILE:converte_prom>"
                           VERSAO_DO_PROJETO="${PROJECT_VERSION}" FONTES="${CMAKE_SOURCE_DIR}")
add_dependencies(teste_converte_prom converte_prom)

# The other program of the race cases: it swaps a link at the tool's first look at it.
add_library(troca_ligacao SHARED ${CMAKE_CURRENT_SOURCE_DIR}/troca_ligacao.cpp)
target_link_libraries(troca_ligacao PRIVATE dl)
target_compile_definitions(teste_converte_prom PRIVATE TROCA_LIGACAO="$<TARGET_FILE:troca_ligacao>")
add_dependencies(teste_converte_prom troca_ligacao)

# converte_prom's text forms.
teste_unitario(teste_codificacao ${CMAKE_CURRENT_SOURCE_DIR}/teste_codificacao.cpp
               ${CMAKE_SOURCE_DIR}/tools/converte_prom/codificacao.cpp)

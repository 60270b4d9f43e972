# The description layout: against a recording surface with descriptions in memory, and
# reading real files through the same streams the program uses.
teste_unitario(teste_previa teste_previa.cpp LIBS nucleo_previa nucleo_catalogo busca_nativa)
teste_unitario(teste_previa_arquivo teste_previa_arquivo.cpp
               LIBS nucleo_previa leitura_previa nucleo_catalogo busca_nativa)
# Where the demo's descriptions are, for the check that each fits the pane.
target_compile_definitions(teste_previa_arquivo PRIVATE PASTA_DEMO="${CMAKE_SOURCE_DIR}/demo")

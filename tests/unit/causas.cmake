# The phrases of the failure causes. The test's literals are Windows-1252 like the
# module's, so that the bytes compare.
teste_unitario(teste_causas ${CMAKE_CURRENT_SOURCE_DIR}/teste_causas.cpp LIBS causas)
target_compile_options(teste_causas PRIVATE ${CP1252})

# bench_previa: the layout of a 100 MB description against a 2 KB one, through the
# program's own layout and stream reading. Run build/native/bench/bench_previa.
add_executable(bench_previa ${CMAKE_CURRENT_SOURCE_DIR}/previa.cpp)
# Messages print on a UTF-8 terminal: warnings as errors, but no Windows-1252 strings.
target_compile_options(bench_previa PRIVATE ${AVISOS})
target_link_libraries(bench_previa PRIVATE nucleo_previa leitura_previa nucleo_catalogo busca_nativa)

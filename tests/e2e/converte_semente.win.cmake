# converte_prom.exe built with a seed of its own for its temporary names (semente_fixa.cpp),
# for the case that makes those names first (converte_temporario_ocupado). Never shipped.
add_executable(converte_prom_semente ${CMAKE_CURRENT_SOURCE_DIR}/semente_fixa.cpp)
target_compile_options(converte_prom_semente PRIVATE ${AVISOS})
target_link_libraries(converte_prom_semente PRIVATE converte_prom_win32)
set_target_properties(converte_prom_semente PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})

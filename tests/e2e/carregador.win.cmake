# The test loader: installed by the send cases as lanvero.exe, it records how it was started.
add_executable(carregador_teste WIN32 ${CMAKE_CURRENT_SOURCE_DIR}/carregador_teste.cpp)
codigo_nosso(carregador_teste)
target_link_libraries(carregador_teste PRIVATE kernel32)
set_target_properties(carregador_teste PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})

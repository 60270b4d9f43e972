# The peer of bench/conversao_wine.sh: a console program that makes one CopyFileA. Built with
# the Windows test programs, outside the package.
add_executable(copia_arquivo ${CMAKE_SOURCE_DIR}/bench/copia_arquivo.cpp)
codigo_nosso(copia_arquivo)
target_link_libraries(copia_arquivo PRIVATE kernel32)
set_target_properties(copia_arquivo PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})

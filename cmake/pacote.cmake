# The package for the lab PCs: one ZIP per Windows build, carrega_fpga-VERSION-win32.zip or
# -win64.zip in the build folder (target "package"), holding the program, the command-line
# converter and the user guide at its root, so that it unpacks straight into the folder of
# the PROM files. The simulated board stays out: on a lab PC lanvero.exe is the real loader.
# Included at the end of the top-level CMakeLists.txt, once every target exists.
include_guard(GLOBAL)

install(TARGETS carrega_fpga converte_prom RUNTIME DESTINATION .)
# The executables go in without their symbols, as they are linked: strip would write its own
# time into the PE header, and the ZIP would change with every build.
set_property(TARGET carrega_fpga converte_prom APPEND PROPERTY LINK_OPTIONS -s)
# The guide names the version: @PROJECT_VERSION@ in doc/LEIAME.txt becomes the project's.
configure_file(${CMAKE_SOURCE_DIR}/doc/LEIAME.txt ${PASTA_GERADA}/LEIAME.txt @ONLY NEWLINE_STYLE CRLF)
install(FILES ${PASTA_GERADA}/LEIAME.txt DESTINATION .)

if(CMAKE_SIZEOF_VOID_P EQUAL 8)
  set(arquitetura_pacote win64)
else()
  set(arquitetura_pacote win32)
endif()

set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_NAME carrega_fpga)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_FILE_NAME carrega_fpga-${PROJECT_VERSION}-${arquitetura_pacote})
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY OFF)
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR})
# Entries in a fixed order with fixed times (cmake/pacote_fixo.cmake), and beside each ZIP
# its SHA-256, taken from the final bytes.
set(CPACK_POST_BUILD_SCRIPTS ${CMAKE_SOURCE_DIR}/cmake/pacote_fixo.cmake)
set(CPACK_CARREGA_FONTE ${CMAKE_SOURCE_DIR})
set(CPACK_PACKAGE_CHECKSUM SHA256)
include(CPack)

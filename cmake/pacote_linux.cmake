# The package for Linux users (target "package" of a native build): converte_prom, its manual
# page in Portuguese, its licence and its history, as the Debian package
# converte-prom_VERSION_ARCH.deb and, for other systems, converte-prom-VERSION-linux-ARCH.tar.gz
# with the same files, each in the build folder with its SHA-256 beside it (NAME.sha256).
# Two builds of one commit give the same bytes, whatever the umask and the time of each
# (cmake/pacote_linux_gerador.cmake, pacote_linux_pastas.cmake, pacote_linux_fixo.cmake). Included
# at the end of the top-level CMakeLists.txt, once converte_prom exists.
include_guard(GLOBAL)

# Whoever distributes the package is its maintainer: a lab that ships it sets its own contact.
set(MANTENEDOR_PACOTE "Equipe do carrega_fpga <carrega-fpga@example.invalid>" CACHE STRING
    "Maintainer of the Linux package, as \"Name <address>\"")

# The architecture is the build machine's, as Debian names it.
execute_process(COMMAND dpkg --print-architecture OUTPUT_VARIABLE arquitetura_deb
                OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE resultado ERROR_QUIET)
if(NOT resultado EQUAL 0 OR arquitetura_deb STREQUAL "")
  message(STATUS "Sem dpkg: o pacote para Linux não é feito nesta máquina")
  return()
endif()

install(TARGETS converte_prom RUNTIME DESTINATION bin)
# The manual page, the changelog and the copyright file are made when the package is, so that
# the page's date is the commit's.
install(CODE "set(CPACK_CARREGA_FONTE \"${CMAKE_SOURCE_DIR}\")
set(PASTA_DOCUMENTOS \"${CMAKE_BINARY_DIR}/documentos\")
set(VERSAO_PACOTE \"${PROJECT_VERSION}\")
set(MANTENEDOR_PACOTE \"${MANTENEDOR_PACOTE}\")")
install(SCRIPT ${CMAKE_SOURCE_DIR}/cmake/documentos_linux.cmake)

set(CPACK_GENERATOR DEB TGZ)
set(CPACK_PACKAGE_NAME converte-prom)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR})
set(CPACK_PACKAGE_CHECKSUM SHA256)
set(CPACK_PACKAGE_CONTACT "${MANTENEDOR_PACOTE}")
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "converte e verifica os arquivos de PROM da placa ISA com FPGA")
set(CPACK_PACKAGE_DESCRIPTION
    "O converte_prom é, pela linha de comando, a conversão do carrega_fpga, o
programa do Windows que carrega a configuração de um FPGA na placa ISA de
testes do laboratório. Ele faz um arquivo de PROM (.hex) a partir dos bytes
que as ferramentas do FPGA gravam, verifica arquivos de PROM antes de eles
irem para o laboratório, com os bytes e o CRC-32 que o envio gravaria, e
converte um arquivo de PROM nos bytes que a placa recebe.

Nenhum arquivo de entrada é gravado, e um arquivo de saída que já existe só é
substituído, com o modo, a ACL, o dono e o grupo dele, quando a conversão
termina sem erro. As mensagens são em português.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE ${arquitetura_deb})
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${MANTENEDOR_PACOTE}")
set(CPACK_DEBIAN_PACKAGE_SECTION electronics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# Depends: what dpkg-shlibdeps finds the program linked against.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_SOURCE_DIR}/cmake/pacote_linux_gerador.cmake)
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_SOURCE_DIR}/cmake/pacote_linux_pastas.cmake)
set(CPACK_POST_BUILD_SCRIPTS ${CMAKE_SOURCE_DIR}/cmake/pacote_linux_fixo.cmake)
set(CPACK_CARREGA_FONTE ${CMAKE_SOURCE_DIR})
set(CPACK_CARREGA_ARQUITETURA ${arquitetura_deb})
include(CPack)

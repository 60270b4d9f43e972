# Run at install time (install(SCRIPT), and so by CPack for each Linux package): writes the
# package's documents into PASTA_DOCUMENTOS and installs them under the prefix. The manual
# page takes its version from project() and its date from the commit (epoca.cmake), so that
# neither is ever written by hand; the changelog is LEIAME.txt's history of versions
# (changelog_deb.py); the copyright file is LICENSE in Debian's machine-readable form. What is
# compressed is compressed with gzip -9n: the smallest deflate, and no name or time in it.
# Set before it, by an install(CODE): CPACK_CARREGA_FONTE, PASTA_DOCUMENTOS, VERSAO_PACOTE,
# MANTENEDOR_PACOTE.
include(${CMAKE_CURRENT_LIST_DIR}/epoca.cmake)

# string(TIMESTAMP) gives SOURCE_DATE_EPOCH's day when it is set.
set(ENV{SOURCE_DATE_EPOCH} ${epoca})
string(TIMESTAMP DATA_DO_MANUAL "%Y-%m-%d" UTC)
set(PROJECT_VERSION ${VERSAO_PACOTE})
file(MAKE_DIRECTORY ${PASTA_DOCUMENTOS})
configure_file(${CPACK_CARREGA_FONTE}/doc/converte_prom.1.in ${PASTA_DOCUMENTOS}/converte_prom.1 @ONLY)

find_program(PYTHON3 python3 REQUIRED)
execute_process(COMMAND ${PYTHON3} ${CMAKE_CURRENT_LIST_DIR}/changelog_deb.py
                        ${CPACK_CARREGA_FONTE}/doc/LEIAME.txt ${CPACK_CARREGA_FONTE} ${VERSAO_PACOTE}
                        "${MANTENEDOR_PACOTE}" ${epoca}
                OUTPUT_FILE ${PASTA_DOCUMENTOS}/changelog RESULT_VARIABLE resultado)
if(NOT resultado EQUAL 0)
  message(FATAL_ERROR "changelog_deb.py falhou")
endif()

foreach(arquivo converte_prom.1 changelog)
  execute_process(COMMAND gzip -9nc ${PASTA_DOCUMENTOS}/${arquivo}
                  OUTPUT_FILE ${PASTA_DOCUMENTOS}/${arquivo}.gz RESULT_VARIABLE resultado)
  if(NOT resultado EQUAL 0)
    message(FATAL_ERROR "gzip falhou em ${arquivo}")
  endif()
endforeach()

# LICENSE's copyright line and licence text, from its first sentence on, as the fields of a
# copyright paragraph: each line of the text indented by one space, an empty line as " .".
file(READ ${CPACK_CARREGA_FONTE}/LICENSE licenca)
if(NOT licenca MATCHES "\nCopyright \\(c\\) ([^\n]+)\n")
  message(FATAL_ERROR "LICENSE não tem a linha \"Copyright (c) ...\"")
endif()
set(direitos "${CMAKE_MATCH_1}")
string(FIND "${licenca}" "Permission is hereby granted" inicio)
if(inicio LESS 0)
  message(FATAL_ERROR "LICENSE não tem o texto da licença MIT")
endif()
string(SUBSTRING "${licenca}" ${inicio} -1 licenca)
string(STRIP "${licenca}" licenca)
string(REPLACE "\n\n" "\n.\n" licenca "${licenca}")
string(REPLACE "\n" "\n " licenca "${licenca}")
file(WRITE ${PASTA_DOCUMENTOS}/copyright
     "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n"
     "Upstream-Name: carrega_fpga\n"
     "\n"
     "Files: *\n"
     "Copyright: ${direitos}\n"
     "License: Expat\n"
     " ${licenca}\n")

set(leitura OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
# The tool speaks Portuguese: its page is the default one, and Brazilian Portuguese's too.
foreach(pasta share/man/man1 share/man/pt_BR/man1)
  file(INSTALL ${PASTA_DOCUMENTOS}/converte_prom.1.gz DESTINATION ${CMAKE_INSTALL_PREFIX}/${pasta}
       PERMISSIONS ${leitura})
endforeach()
file(INSTALL ${PASTA_DOCUMENTOS}/copyright ${PASTA_DOCUMENTOS}/changelog.gz
     DESTINATION ${CMAKE_INSTALL_PREFIX}/share/doc/converte-prom PERMISSIONS ${leitura})

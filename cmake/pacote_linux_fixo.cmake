# Run by CPack once each Linux package is made (CPACK_POST_BUILD_SCRIPTS), so that two builds
# of one commit give the same bytes. Inside the .deb CPack already writes the entries in name
# order, owned by root, with SOURCE_DATE_EPOCH's time, but the ar members that hold them take
# the builder's umask: strip-nondeterminism gives them 0644, root and the commit's time. The
# .tar.gz takes the builder's owner and the folder's order, so it is packed again from what it
# holds: entries in name order, owned by root, with the commit's time, permissions whatever
# the umask, and no time in the gzip header.
include(${CMAKE_CURRENT_LIST_DIR}/epoca.cmake)

foreach(pacote ${CPACK_PACKAGE_FILES})
  if(pacote MATCHES "\\.deb$")
    execute_process(COMMAND strip-nondeterminism --normalizers +ar --type ar --timestamp ${epoca} ${pacote}
                    RESULT_VARIABLE resultado)
    if(NOT resultado EQUAL 0)
      message(FATAL_ERROR "strip-nondeterminism falhou em ${pacote}")
    endif()
    continue()
  elseif(NOT pacote MATCHES "\\.tar\\.gz$")
    continue()
  endif()
  set(pasta ${pacote}.conteudo)
  file(REMOVE_RECURSE ${pasta})
  file(MAKE_DIRECTORY ${pasta})
  execute_process(COMMAND tar -xzf ${pacote} -C ${pasta} --no-same-owner RESULT_VARIABLE resultado)
  if(NOT resultado EQUAL 0)
    message(FATAL_ERROR "tar não extraiu ${pacote}")
  endif()
  file(GLOB topo RELATIVE ${pasta} ${pasta}/*)
  execute_process(COMMAND tar -C ${pasta} --sort=name --format=gnu --owner=root:0 --group=root:0
                          --mtime=@${epoca} --mode=go-w,a+rX -cf - ${topo}
                  COMMAND gzip -9n
                  OUTPUT_FILE ${pacote} RESULTS_VARIABLE resultados)
  file(REMOVE_RECURSE ${pasta})
  if(NOT resultados STREQUAL "0;0")
    message(FATAL_ERROR "tar e gzip não refizeram ${pacote} (${resultados})")
  endif()
endforeach()

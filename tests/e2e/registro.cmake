# Registers the end-to-end cases with CTest, for the 64-bit and the 32-bit build: every
# CASO(nome) of tests/e2e/casos_*.cpp becomes e2e_64_nome and e2e_32_nome. The cases of
# one architecture share an Xvfb screen and run one at a time.
set(E2E_WIN64 ${CMAKE_SOURCE_DIR}/build/win64 CACHE PATH "64-bit Windows build folder")
set(E2E_WIN32 ${CMAKE_SOURCE_DIR}/build/win32 CACHE PATH "32-bit Windows build folder")
option(E2E "Register the end-to-end cases (Wine, Xvfb)" ON)

if(E2E)
  set(E2E_DIR ${CMAKE_SOURCE_DIR}/tests/e2e)
  file(GLOB arquivos_casos CONFIGURE_DEPENDS ${E2E_DIR}/casos_*.cpp)
  set(nomes_casos "")
  foreach(f ${arquivos_casos})
    # A case appended to a file that already exists is registered by the next build too.
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${f})
    file(STRINGS ${f} linhas REGEX "^CASO\\([a-z0-9_]+\\)")
    foreach(l ${linhas})
      string(REGEX REPLACE "^CASO\\(([a-z0-9_]+)\\).*" "\\1" nome "${l}")
      list(APPEND nomes_casos ${nome})
    endforeach()
  endforeach()

  foreach(arq 64 32)
    set(estado ${CMAKE_BINARY_DIR}/e2e/${arq})
    set(programas ${E2E_WIN${arq}})
    add_test(NAME e2e_${arq}_ambiente_inicia COMMAND ${E2E_DIR}/ambiente.sh inicia ${arq} ${estado})
    add_test(NAME e2e_${arq}_ambiente_encerra COMMAND ${E2E_DIR}/ambiente.sh encerra ${arq} ${estado})
    set_tests_properties(e2e_${arq}_ambiente_inicia PROPERTIES FIXTURES_SETUP e2e_${arq} RESOURCE_LOCK e2e_${arq})
    set_tests_properties(e2e_${arq}_ambiente_encerra PROPERTIES FIXTURES_CLEANUP e2e_${arq} RESOURCE_LOCK e2e_${arq})
    foreach(nome ${nomes_casos})
      add_test(NAME e2e_${arq}_${nome} COMMAND ${E2E_DIR}/caso.sh ${arq} ${estado} ${programas} ${nome})
      set_tests_properties(e2e_${arq}_${nome} PROPERTIES FIXTURES_REQUIRED e2e_${arq} RESOURCE_LOCK e2e_${arq}
                                                         TIMEOUT 200 LABELS e2e SKIP_RETURN_CODE 77)
    endforeach()
  endforeach()

  file(GLOB fragmentos CONFIGURE_DEPENDS ${E2E_DIR}/registro_*.cmake)
  foreach(f ${fragmentos})
    include(${f})
  endforeach()
endif()

# The demo tour of ./run.sh, on a screen and prefix of its own, for both builds.
if(E2E)
  add_test(NAME demo_passeio_64 COMMAND ${CMAKE_SOURCE_DIR}/tests/demo/verifica_passeio.sh)
  add_test(NAME demo_passeio_32 COMMAND ${CMAKE_SOURCE_DIR}/tests/demo/verifica_passeio.sh --32)
  set_tests_properties(demo_passeio_64 demo_passeio_32 PROPERTIES RESOURCE_LOCK demo TIMEOUT 400)
endif()

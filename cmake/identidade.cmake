# The manifest, the icon and the version information of a Windows program, written into the build
# folder from the project version and compiled into the program as a second resource file.
#   identidade_windows(alvo "descrição")   the description is the FileDescription shown by Explorer
include_guard(GLOBAL)

function(identidade_windows alvo descricao)
  set(nome_programa ${alvo})
  set(descricao_programa "${descricao}")
  set(versao_manifesto ${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR}.${PROJECT_VERSION_PATCH}.0)
  set(arquivo_manifesto ${PASTA_GERADA}/${alvo}.manifest)
  set(arquivo_icone ${CMAKE_SOURCE_DIR}/shell/resources/carrega_fpga.ico)
  set(recurso ${PASTA_GERADA}/${alvo}_identidade.rc)
  configure_file(${CMAKE_SOURCE_DIR}/shell/resources/programa.manifest.in ${arquivo_manifesto} @ONLY)
  configure_file(${CMAKE_SOURCE_DIR}/shell/resources/identidade.rc.in ${recurso} @ONLY)
  # windres sees the #include lines but not the files that the resources name.
  set_source_files_properties(${recurso} PROPERTIES OBJECT_DEPENDS "${arquivo_manifesto};${arquivo_icone}")
  target_sources(${alvo} PRIVATE ${recurso})
endfunction()

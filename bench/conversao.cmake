# The conversion benchmark: make bench_conversao runs bench/conversao.sh on the native
# converte_prom (a 200 MB PROM hex file; a few minutes).
add_custom_target(bench_conversao
  COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/conversao.sh $<TARGET_FILE:converte_prom>
  DEPENDS converte_prom
  USES_TERMINAL)

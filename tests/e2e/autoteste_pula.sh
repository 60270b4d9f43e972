#!/usr/bin/env bash
# The row e2e_ARQ_autoteste_pula: the walk autoteste_pula (casos_sistema.cpp), which always
# skips, must end the driver with exit code 77 and one line "PULADO: reason"; then this row
# skips too, with that line, so that CTest counts it as skipped and ./test.sh lists it. Any
# other end (a pass, a failure, no line) fails the row.
#   autoteste_pula.sh 64|32 PASTA_DE_ESTADO PASTA_DOS_PROGRAMAS
set -uo pipefail
saida=$("$(dirname "$0")/caso.sh" "$1" "$2" "$3" autoteste_pula)
rc=$?
echo "$saida"
[ $rc -eq 77 ] || { echo "FALHA: o caso que sempre pula terminou com $rc, e não 77"; exit 1; }
grep -q '^PULADO: autoteste: ' <<<"$saida" || { echo "FALHA: o caso que sempre pula não disse PULADO:"; exit 1; }
exit 77

#!/usr/bin/env bash
# Runs one end-to-end case: a fresh working directory, then the driver under Wine.
#   caso.sh 64|32 PASTA_DE_ESTADO PASTA_DOS_PROGRAMAS CASO [DPI]
# With a DPI the case runs in the prefix of that DPI (dpi.sh makes it and its wineserver),
# its log and working directory named CASO_dpiDPI.
set -uo pipefail
arq=$1 estado=$2 programas=$3 caso=$4 dpi=${5:-}
source "$(dirname "$0")/wine.sh" "$arq" "$estado" "$dpi"
[ -s "$estado/display" ] || { echo "ambiente $arq não iniciado" >&2; exit 1; }
export DISPLAY=":$(cat "$estado/display")"

# The DPI the case should find the display at (CASO_DPI cases check it).
export DPI_E2E=${dpi:-96}
nome="$caso${dpi:+_dpi$dpi}"
trabalho="$estado/casos/$nome"
# A case that failed may have left a file immutable (envio_carregador_protegido_contra_gravacao).
[ -d "$trabalho" ] && { chattr -R -i "$trabalho" >/dev/null 2>&1 || true; }
rm -rf "$trabalho" && mkdir -p "$trabalho" && cd "$trabalho" || exit 1
# The driver's output goes to a file: programs that Wine leaves running must not hold
# the test runner's pipes.
timeout 180 "$WINE" "$programas/driver_e2e.exe" "$caso" "Z:$(echo "$programas" | tr / '\\')" \
  >"$estado/casos/$nome.log" 2>&1 </dev/null
rc=$?
cat "$estado/casos/$nome.log"
[ $rc -eq 124 ] && echo "FALHA: o caso passou do tempo"
exit $rc

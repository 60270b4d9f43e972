#!/usr/bin/env bash
# Runs one case in a Wine prefix whose display reports DPI dots per inch (120 or 144), as a
# Windows set to larger text does: the prefix is ESTADO/prefixo-dpiDPI, made once by
# prepara_prefixo of wine.sh and kept, never the prefix the other cases share. The case uses
# the Xvfb screen of ambiente.sh and a wineserver of its own, ended when the case ends.
#   dpi.sh 64|32 PASTA_DE_ESTADO PASTA_DOS_PROGRAMAS CASO DPI
set -uo pipefail
arq=$1 estado=$2 programas=$3 caso=$4 dpi=$5
aqui=$(cd "$(dirname "$0")" && pwd)
source "$aqui/wine.sh" "$arq" "$estado" "$dpi"
[ -s "$estado/display" ] || { echo "ambiente $arq não iniciado" >&2; exit 1; }
export DISPLAY=":$(cat "$estado/display")"

prepara_prefixo || exit 1
trap '"$WINESERVER" -k >/dev/null 2>&1 || true' EXIT
# As ambiente.sh does: a persistent server started with no pipe of ours, and the Wine
# services started once here rather than inside the case.
setsid "$WINESERVER" -p >/dev/null 2>&1 </dev/null &
"$WINE" cmd /c exit >/dev/null 2>&1 </dev/null || true
"$aqui/caso.sh" "$arq" "$estado" "$programas" "$caso" "$dpi"

#!/usr/bin/env bash
# Runs falhas.py on a Windows build under Wine, in a prefix and on a wineserver of its own
# (made once under PASTA, as the end-to-end prefixes are): the runs are many short console
# processes, several at a time, which need no screen and must neither wait for the
# end-to-end cases nor slow them.
#   falhas_wine.sh 64|32 PASTA PASTA_DOS_PROGRAMAS [opções de falhas.py]
set -uo pipefail
arq=$1 estado=$2 programas=$3
shift 3
aqui=$(cd "$(dirname "$0")" && pwd)
source "$aqui/../e2e/wine.sh" "$arq" "$estado"
unset DISPLAY
[ -x "$WINE" ] || { echo "PULADO: falta o Wine ($WINE)"; exit 77; }
# The programs are run from a copy, byte for byte the build's, so that a build that relinks
# them meanwhile changes nothing under the runs.
copia="$estado/programas"
rm -rf "$copia" && mkdir -p "$copia" || exit 1
for f in converte_prom.exe injeta_falha.exe falha_uma.dll; do
  [ -f "$programas/$f" ] || { echo "FALHA: falta $programas/$f"; exit 1; }
  cp "$programas/$f" "$copia/" && cmp -s "$programas/$f" "$copia/$f" || { echo "FALHA: não copiei $f"; exit 1; }
done
prepara_prefixo || exit 1
"$WINESERVER" -k >/dev/null 2>&1 || true
"$WINESERVER" -w >/dev/null 2>&1 || true
setsid "$WINESERVER" -p >/dev/null 2>&1 </dev/null &
trap '"$WINESERVER" -k >/dev/null 2>&1 || true' EXIT
python3 "$aqui/falhas.py" wine "$arq" "$copia" "$estado/execucoes" "$@"

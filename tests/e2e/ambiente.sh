#!/usr/bin/env bash
# Starts or stops what the end-to-end cases of one architecture run in: a private Wine
# prefix (made once, kept under the build folder), an Xvfb screen and a wineserver.
#   ambiente.sh inicia|encerra 64|32 PASTA_DE_ESTADO [DPI]
# With a DPI, the prefix is the one of that DPI (wine.sh), for ./run.sh --dpi.
set -euo pipefail
acao=$1 arq=$2 estado=$3 dpi=${4:-}
mkdir -p "$estado"
source "$(dirname "$0")/wine.sh" "$arq" "$estado" "$dpi"

case "$acao" in
  inicia)
    if [ -f "$estado/xvfb.pid" ]; then "$0" encerra "$arq" "$estado" $dpi || true; fi
    prepara_prefixo
    # A UTF-8 locale of a language without an ANSI code page, for which Wine gives a program
    # the ANSI code page 65001 (hostil_nomes_com_pagina_utf8), made from the sources of the
    # package locales.
    if [ ! -d "$LOCALES_E2E/hi_IN.UTF-8" ]; then
      mkdir -p "$LOCALES_E2E"
      localedef -i hi_IN -f UTF-8 "$LOCALES_E2E/hi_IN.UTF-8"
    fi
    # Xvfb picks a free display and writes its number once it accepts clients.
    rm -f "$estado/display"
    setsid Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$estado/display" \
      >"$estado/xvfb.log" 2>&1 </dev/null &
    echo $! >"$estado/xvfb.pid"
    for _ in $(seq 100); do [ -s "$estado/display" ] && break; sleep 0.1; done
    [ -s "$estado/display" ] || { echo "Xvfb não iniciou" >&2; cat "$estado/xvfb.log" >&2; exit 1; }
    export DISPLAY=":$(cat "$estado/display")"
    # A persistent wineserver, started with no pipe of ours, so no test waits on it.
    setsid "$WINESERVER" -p >/dev/null 2>&1 </dev/null &
    # The Wine services start once here rather than inside the first case.
    "$WINE" cmd /c exit >/dev/null 2>&1 </dev/null || true
    echo "ambiente $arq: DISPLAY=$DISPLAY WINEPREFIX=$WINEPREFIX"
    ;;
  encerra)
    "$WINESERVER" -k >/dev/null 2>&1 || true
    if [ -f "$estado/xvfb.pid" ]; then
      kill "$(cat "$estado/xvfb.pid")" 2>/dev/null || true
      rm -f "$estado/xvfb.pid" "$estado/display"
    fi
    ;;
  *)
    echo "uso: ambiente.sh inicia|encerra 64|32 PASTA [DPI]" >&2
    exit 2
    ;;
esac

#!/usr/bin/env bash
# The program's main job in the demo working directory, on the Windows build already made:
# lays out build/demo/ afresh from demo/ with the simulated board as lanvero.exe and starts
# the program there under Wine. ./run.sh builds and then runs this; the demo tour's test runs
# it alone, on what ./test.sh built.
#   demo/passeio.sh 64|32 [DPI]
# With a display (DISPLAY set) the dialog opens for you, in a prefix of its own. Without one
# it runs on Xvfb and takes a short tour by itself: selects the file with the longest
# description, sends it to the simulated board, ends the program, and prints the screenshots
# and the board's line; it exits 0 when every step worked.
set -euo pipefail
cd "$(dirname "$0")/.."
raiz=$PWD
arq=${1:?uso: demo/passeio.sh 64|32 [DPI]} dpi=${2:-}
programas="$raiz/build/win$arq"
for exe in carrega_fpga placa_simulada driver_e2e; do
  [ -f "$programas/$exe.exe" ] || { echo "falta $programas/$exe.exe: rode ./run.sh ou ./test.sh antes" >&2; exit 1; }
done

demo="$raiz/build/demo"
rm -rf "$demo"
python3 demo/gera_demo.py "$demo" >/dev/null
cp "$programas/placa_simulada.exe" "$demo/lanvero.exe"

estado="$raiz/build/wine-demo/$arq"

if [ -n "${DISPLAY:-}" ]; then
  # A prefix of its own, whose windows the desktop's window manager handles.
  source tests/e2e/wine.sh "$arq" "$estado-tela" "$dpi"
  echo "Preparando o Wine (só da primeira vez)..."
  prepara_prefixo gerenciado
  cd "$demo"
  echo "Pasta de trabalho: $demo"
  exec "$WINE" "$programas/carrega_fpga.exe"
fi

echo "Sem tela: o programa roda no Xvfb e faz um passeio sozinho."
source tests/e2e/tela.sh "$arq" "$estado" "$dpi"

cd "$demo"
if ! timeout 180 "$WINE" "$programas/driver_e2e.exe" passeio "Z:$(echo "$programas" | tr / '\\')" \
     >"$demo/passeio.log" 2>&1 </dev/null; then
  iconv -f CP1252 -t UTF-8 "$demo/passeio.log" >&2 || cat "$demo/passeio.log" >&2
  echo "O passeio falhou (registro acima; pasta de trabalho $demo)." >&2
  exit 1
fi

# The driver saved each screen cut to the windows it shows.
for bmp in passeio-1-selecao passeio-2-placa; do
  convert "$bmp.bmp" "$bmp.png"
  rm -f "$bmp.bmp"
done
iconv -f CP1252 -t UTF-8 passeio.log | tr -d '\r' | grep -E '^(arquivo|log):' || true
echo "Telas:"
echo "  $demo/passeio-1-selecao.png  (descrição do arquivo selecionado)"
echo "  $demo/passeio-2-placa.png    (resposta da placa simulada)"
echo "Registro da placa simulada: $demo/placa_simulada.log"

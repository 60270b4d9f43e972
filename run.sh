#!/usr/bin/env bash
# Runs the program's main job: builds carrega_fpga.exe, lays out build/demo/ afresh from
# demo/ with the simulated board as lanvero.exe, and starts the program there under Wine.
#   ./run.sh        the 64-bit build      ./run.sh --32   the 32-bit build
#   ./run.sh --dpi 120   in a Wine prefix whose display has 120 DPI (Windows' larger text)
# With a display (DISPLAY set) the dialog opens for you. Without one it runs on Xvfb and
# takes a short tour by itself: selects the file with the longest description, sends it to
# the simulated board, ends the program, and prints the screenshots and the board's line.
set -euo pipefail
cd "$(dirname "$0")"
raiz=$PWD

uso() { echo "uso: ./run.sh [--32|--64] [--dpi 96..480]" >&2; exit 2; }
arq=64 dpi=
while [ $# -gt 0 ]; do
  case "$1" in
    --32) arq=32 ;;
    --64) arq=64 ;;
    --dpi)
      [ $# -ge 2 ] || uso
      dpi=$2
      shift
      ;;
    *) uso ;;
  esac
  shift
done
# A number, as the registry value takes it; 96 is the prefix of every day.
if [ -n "$dpi" ]; then
  [[ "$dpi" =~ ^[0-9]{2,3}$ ]] && [ "$dpi" -ge 96 ] && [ "$dpi" -le 480 ] || uso
  [ "$dpi" = 96 ] && dpi=
fi

scripts/dependencias.sh
cmake --preset "win$arq" >/dev/null
cmake --build --preset "win$arq" -j "$(nproc)" >/dev/null
programas="$raiz/build/win$arq"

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

mkdir -p "$estado"
encerra() { "$raiz/tests/e2e/ambiente.sh" encerra "$arq" "$estado" $dpi >/dev/null 2>&1 || true; }
trap encerra EXIT
echo "Sem tela: o programa roda no Xvfb e faz um passeio sozinho."
tests/e2e/ambiente.sh inicia "$arq" "$estado" $dpi >/dev/null
source tests/e2e/wine.sh "$arq" "$estado" "$dpi"
export DISPLAY=":$(cat "$estado/display")"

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

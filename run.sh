#!/usr/bin/env bash
# Runs the program's main job: installs what is missing, builds carrega_fpga.exe, and runs
# demo/passeio.sh, which lays out build/demo/ afresh from demo/ with the simulated board as
# lanvero.exe and starts the program there under Wine.
#   ./run.sh        the 64-bit build      ./run.sh --32   the 32-bit build
#   ./run.sh --dpi 120   in a Wine prefix whose display has 120 DPI (Windows' larger text)
# With a display (DISPLAY set) the dialog opens for you. Without one it runs on Xvfb and
# takes a short tour by itself: selects the file with the longest description, sends it to
# the simulated board, ends the program, and prints the screenshots and the board's line.
set -euo pipefail
cd "$(dirname "$0")"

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
exec demo/passeio.sh "$arq" $dpi

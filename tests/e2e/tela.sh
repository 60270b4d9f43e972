# Sourced by the scripts that run the programs under Wine outside CTest (./run.sh's tour, the
# benchmarks): ambiente.sh's Xvfb screen, prefix and wineserver for one architecture and a
# state folder (and a DPI, as ./run.sh --dpi asks), ended when the script exits, with
# wine.sh's variables and DISPLAY set for what the script runs next.
#   source tests/e2e/tela.sh 64|32 ESTADO [DPI]
# A script that cleans up more on exit sets its own trap, which calls encerra_tela first.
aqui_tela=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
arq_tela=$1 estado_tela=$2 dpi_tela=${3:-}
encerra_tela() { "$aqui_tela/ambiente.sh" encerra "$arq_tela" "$estado_tela" $dpi_tela >/dev/null 2>&1 || true; }
trap encerra_tela EXIT
"$aqui_tela/ambiente.sh" inicia "$arq_tela" "$estado_tela" $dpi_tela >/dev/null
source "$aqui_tela/wine.sh" "$arq_tela" "$estado_tela" "$dpi_tela"
export DISPLAY=":$(cat "$estado_tela/display")"

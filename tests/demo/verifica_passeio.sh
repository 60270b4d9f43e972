#!/usr/bin/env bash
# The demo tour, without a display, on the Windows build that ./test.sh made before CTest
# ran: runs demo/passeio.sh and checks what the simulated board received, the byte count and
# CRC-32 of the bytes that the selected demo file spells, as demo/gera_demo.py makes them (it
# shares no code with the program's conversion). With --run it runs ./run.sh itself instead,
# on that tree: its install and build must find nothing to do, so the build folder's programs
# must be the same files, unchanged, afterwards.
#   verifica_passeio.sh [--run] 64|32
set -euo pipefail
cd "$(dirname "$0")/../.."
run=
[ "${1:-}" = --run ] && { run=1; shift; }
arq=${1:?uso: verifica_passeio.sh [--run] 64|32}
programas=build/win$arq

# The programs' identities and times, to tell a build that did something.
retrato() { stat -c '%n %i %s %Y.%y' "$programas"/*.exe; }
if [ -n "$run" ]; then
  antes=$(retrato)
  opcao=--64
  [ "$arq" = 32 ] && opcao=--32
  saida=$(env -u DISPLAY ./run.sh "$opcao")
  depois=$(retrato)
  if [ "$antes" != "$depois" ]; then
    echo "FALHA: ./run.sh construiu de novo o que ./test.sh já tinha construído:"
    diff <(echo "$antes") <(echo "$depois") || true
    exit 1
  fi
else
  saida=$(env -u DISPLAY demo/passeio.sh "$arq")
fi
echo "$saida"
arquivo=$(echo "$saida" | sed -n 's/^arquivo: //p')
log=$(echo "$saida" | sed -n 's/^log: //p')
[ -n "$arquivo" ] && [ -n "$log" ] || { echo "FALHA: o passeio não disse o arquivo ou a linha da placa"; exit 1; }
for png in build/demo/passeio-1-selecao.png build/demo/passeio-2-placa.png; do
  [ -s "$png" ] || { echo "FALHA: falta a tela $png"; exit 1; }
done

esperado=$(mktemp)
trap 'rm -f "$esperado"' EXIT
python3 demo/gera_demo.py --esperado "$arquivo" "$esperado"
linha=$(python3 - "$esperado" <<'PY'
import sys, zlib
dados = open(sys.argv[1], "rb").read()
print(f"lista.bin: recebidos {len(dados)} bytes, CRC-32 {zlib.crc32(dados):08X}")
PY
)
if [ "$log" != "$linha" ]; then
  echo "FALHA: a placa registrou \"$log\"; esperado \"$linha\""
  exit 1
fi
echo "OK: $linha"

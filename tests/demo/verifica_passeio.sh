#!/usr/bin/env bash
# Runs ./run.sh without a display (the demo tour) and checks what the simulated board
# received: the byte count and CRC-32 of the bytes that the selected demo file spells, as
# demo/gera_demo.py makes them (it shares no code with the program's conversion).
#   verifica_passeio.sh [--32]
set -euo pipefail
cd "$(dirname "$0")/../.."
saida=$(env -u DISPLAY ./run.sh "$@")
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

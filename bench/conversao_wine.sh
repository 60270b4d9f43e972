#!/usr/bin/env bash
# The conversion under Wine: converte_prom.exe of one Windows build on a 50 MB PROM hex file
# against CopyFileA of the same file (copia_arquivo.exe), each run a process of its own in the
# same Wine, runs alternating. Every output is compared with the expected bytes. Prints the
# medians and their ratio (target: at most 1.5).
#   bench/conversao_wine.sh [RODADAS] [64|32]      (needs ./test.sh or the Windows build done once)
set -euo pipefail
cd "$(dirname "$0")/.."
raiz=$PWD
source bench/rodadas.sh
rodadas=${1:-15}
arq=${2:-64}
programas="$raiz/build/win$arq"
for exe in converte_prom copia_arquivo; do
  [ -f "$programas/$exe.exe" ] || { echo "falta $programas/$exe.exe: rode ./test.sh antes" >&2; exit 1; }
done
for ferramenta in python3 cmp; do
  command -v "$ferramenta" >/dev/null || { echo "falta $ferramenta" >&2; exit 2; }
done

estado="$raiz/build/bench/conversao-wine-$arq"
dados="$estado/dados"
rm -rf "$dados"
mkdir -p "$dados"
source tests/e2e/tela.sh "$arq" "$estado"
trap 'encerra_tela; rm -rf "$dados"' EXIT
cd "$dados"

# 25 MiB of random bytes, spelled as 50 MiB of hexadecimal digits, upper and lower case.
python3 - <<'PY'
import os
dados = os.urandom(25 * 1024 * 1024)
open("esperado.bin", "wb").write(dados)
texto = dados.hex().encode()
meio = len(texto) // 2
open("entrada.hex", "wb").write(texto[:meio] + texto[meio:].upper())
PY
echo "$arq bits: entrada de $(stat -c %s entrada.hex) bytes; $rodadas rodadas"

nomes=(converte_prom copia_arquivo)
roda() {
  case $1 in
    converte_prom) "$WINE" "$programas/converte_prom.exe" entrada.hex saida_converte.bin ;;
    copia_arquivo) "$WINE" "$programas/copia_arquivo.exe" entrada.hex saida_copia.hex ;;
  esac </dev/null
}
confere() {
  case $1 in
    converte_prom) cmp -s saida_converte.bin esperado.bin ;;
    copia_arquivo) cmp -s saida_copia.hex entrada.hex ;;
  esac || { echo "a saída de $1 difere da esperada" >&2; exit 1; }
}

# A first round, not counted, warms the caches.
alterna "$rodadas" 1
mostra_medianas
r=$(razao "${med[converte_prom]}" "${med[copia_arquivo]}")
echo "razão converte_prom / CopyFileA = $r (meta <= 1.5: $(atinge "$r" '<=' 1.5))"

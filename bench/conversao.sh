#!/usr/bin/env bash
# Times converte_prom on a 200 MB PROM hex file against its peers, in the same run and
# alternating: xxd -r -p, Python's binascii.unhexlify over the whole file read at once, and
# cp of the same file. Every output is compared with the expected bytes. Prints the medians
# and the ratios, then the peak memory of converte_prom on a 2 MB and a 200 MB input.
#   bench/conversao.sh [CONVERTE_PROM] [RODADAS]
set -euo pipefail

raiz=$(cd "$(dirname "$0")/.." && pwd)
prog=${1:-$raiz/build/native/converte_prom}
rodadas=${2:-7}
if [ ! -x "$prog" ]; then
  echo "converte_prom não encontrado: $prog (compile o preset native)" >&2
  exit 2
fi
prog=$(cd "$(dirname "$prog")" && pwd)/$(basename "$prog")
for ferramenta in xxd python3 cmp /usr/bin/time; do
  command -v "$ferramenta" >/dev/null || { echo "falta $ferramenta" >&2; exit 2; }
done

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
cd "$tmp"

# 100 MiB of random bytes, spelled as 200 MiB of hexadecimal digits, upper and lower case.
python3 - <<'PY'
import os
dados = os.urandom(100 * 1024 * 1024)
open("esperado.bin", "wb").write(dados)
texto = dados.hex().encode()
meio = len(texto) // 2
open("entrada.hex", "wb").write(texto[:meio] + texto[meio:].upper())
PY
head -c $((2 * 1024 * 1024)) entrada.hex >pequena.hex
echo "entrada: $(stat -c %s entrada.hex) bytes; $rodadas rodadas; converte_prom: $prog"

nomes=(converte_prom xxd unhexlify cp)
roda() {
  case $1 in
    converte_prom) "$prog" entrada.hex saida_converte.bin ;;
    xxd) xxd -r -p entrada.hex saida_xxd.bin ;;
    unhexlify) python3 -c 'import binascii, sys
d = open(sys.argv[1], "rb").read()
open(sys.argv[2], "wb").write(binascii.unhexlify(d))' entrada.hex saida_unhexlify.bin ;;
    cp) cp entrada.hex saida_cp.hex ;;
  esac
}
confere() {
  case $1 in
    converte_prom) cmp -s saida_converte.bin esperado.bin ;;
    xxd) cmp -s saida_xxd.bin esperado.bin ;;
    unhexlify) cmp -s saida_unhexlify.bin esperado.bin ;;
    cp) cmp -s saida_cp.hex entrada.hex ;;
  esac || { echo "a saída de $1 difere da esperada" >&2; exit 1; }
}

declare -A tempos
for ((r = 0; r < rodadas; r++)); do
  for ((k = 0; k < ${#nomes[@]}; k++)); do
    nome=${nomes[$(((r + k) % ${#nomes[@]}))]}
    rm -f saida_*
    inicio=$(date +%s%N)
    roda "$nome"
    fim=$(date +%s%N)
    confere "$nome"
    tempos[$nome]+="$(((fim - inicio) / 1000)) "
  done
done
rm -f saida_*

mediana() {
  tr ' ' '\n' <<<"$1" | grep . | sort -n |
    awk '{v[NR] = $1} END {print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}'
}
declare -A med
echo "medianas (s), saídas conferidas:"
for nome in "${nomes[@]}"; do
  med[$nome]=$(mediana "${tempos[$nome]}")
  awk -v n="$nome" -v m="${med[$nome]}" -v t="${tempos[$nome]}" \
    'BEGIN {printf "  %-14s %8.3f   (rodadas em µs: %s)\n", n, m / 1e6, t}'
done

razao() { awk -v a="$1" -v b="$2" 'BEGIN {printf "%.2f", a / b}'; }
atinge() {
  awk -v v="$1" -v op="$2" -v m="$3" \
    'BEGIN {ok = (op == ">=") ? v >= m : v <= m; print ok ? "meta atingida" : "meta NÃO atingida"}'
}
r_unhex=$(razao "${med[unhexlify]}" "${med[converte_prom]}")
r_xxd=$(razao "${med[xxd]}" "${med[converte_prom]}")
r_cp=$(razao "${med[converte_prom]}" "${med[cp]}")
echo "razões:"
echo "  unhexlify / converte_prom = $r_unhex (meta >= 1.5: $(atinge "$r_unhex" '>=' 1.5))"
echo "  xxd -r -p / converte_prom = $r_xxd (meta >= 8: $(atinge "$r_xxd" '>=' 8))"
echo "  converte_prom / cp        = $r_cp (meta <= 2: $(atinge "$r_cp" '<=' 2))"

# Peak resident memory, as the kernel counts it for the process.
pico() { /usr/bin/time -f %M "$prog" "$1" saida_pico.bin 2>&1 >/dev/null | tail -1; }
p2=$(pico pequena.hex)
p200=$(pico entrada.hex)
rm -f saida_pico.bin
diferenca=$((p200 > p2 ? p200 - p2 : p2 - p200))
meta=$([ $diferenca -le 1024 ] && echo "meta atingida" || echo "meta NÃO atingida")
echo "memória de pico de converte_prom: 2 MB -> $p2 KB, 200 MB -> $p200 KB," \
  "diferença $diferenca KB (meta <= 1024 KB: $meta)"

#!/usr/bin/env bash
# Times converte_prom on a 200 MB PROM hex file against its peers, in the same run and
# alternating: xxd -r -p, Python's binascii.unhexlify over the whole file read at once, and
# cp of the same file; and converte_prom --para-hex on the 100 MB of bytes against xxd -p
# with its line breaks removed. Every output is compared with the expected one (xxd -p's
# after that removal, in upper case). Prints the medians and the ratios, then the peak
# memory of both directions on a small and a large input, then what the fsync of the
# temporary file and of its folder costs, on a tmpfs and on a disk folder: converte_prom
# against itself with fsync made a no-op (an LD_PRELOAD library built here with cc).
#   bench/conversao.sh [CONVERTE_PROM] [RODADAS]
# PASTA_DISCO: the disk folder (default: the build folder beside the benchmark).
set -euo pipefail

raiz=$(cd "$(dirname "$0")/.." && pwd)
source "$raiz/bench/rodadas.sh"
prog=${1:-$raiz/build/native/converte_prom}
rodadas=${2:-7}
if [ ! -x "$prog" ]; then
  echo "converte_prom não encontrado: $prog (compile o preset native)" >&2
  exit 2
fi
prog=$(cd "$(dirname "$prog")" && pwd)/$(basename "$prog")
for ferramenta in xxd python3 cmp tr /usr/bin/time cc stat; do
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
open("esperado.hex", "wb").write(texto.upper())
PY
head -c $((2 * 1024 * 1024)) entrada.hex >pequena.hex
head -c $((1024 * 1024)) esperado.bin >pequeno.bin
echo "entrada: $(stat -c %s entrada.hex) bytes; $rodadas rodadas; converte_prom: $prog"

nomes=(converte_prom xxd unhexlify cp para_hex xxd_p)
roda() {
  case $1 in
    converte_prom) "$prog" entrada.hex saida_converte.bin ;;
    xxd) xxd -r -p entrada.hex saida_xxd.bin ;;
    unhexlify) python3 -c 'import binascii, sys
d = open(sys.argv[1], "rb").read()
open(sys.argv[2], "wb").write(binascii.unhexlify(d))' entrada.hex saida_unhexlify.bin ;;
    cp) cp entrada.hex saida_cp.hex ;;
    para_hex) "$prog" --para-hex esperado.bin saida_para_hex.hex ;;
    # A line break in a PROM hex file would be a wrong byte: they go, as a user must do.
    xxd_p) xxd -p esperado.bin | tr -d '\n' >saida_xxd_p.hex ;;
  esac
}
confere() {
  case $1 in
    converte_prom) cmp -s saida_converte.bin esperado.bin ;;
    xxd) cmp -s saida_xxd.bin esperado.bin ;;
    unhexlify) cmp -s saida_unhexlify.bin esperado.bin ;;
    cp) cmp -s saida_cp.hex entrada.hex ;;
    para_hex) cmp -s saida_para_hex.hex esperado.hex ;;
    xxd_p) tr a-f A-F <saida_xxd_p.hex | cmp -s - esperado.hex ;;
  esac || { echo "a saída de $1 difere da esperada" >&2; exit 1; }
}

alterna "$rodadas"
mostra_medianas

r_unhex=$(razao "${med[unhexlify]}" "${med[converte_prom]}")
r_xxd=$(razao "${med[xxd]}" "${med[converte_prom]}")
r_cp=$(razao "${med[converte_prom]}" "${med[cp]}")
r_xxd_p=$(razao "${med[xxd_p]}" "${med[para_hex]}")
echo "razões:"
echo "  unhexlify / converte_prom = $r_unhex (meta >= 1.5: $(atinge "$r_unhex" '>=' 1.5))"
echo "  xxd -r -p / converte_prom = $r_xxd (meta >= 8: $(atinge "$r_xxd" '>=' 8))"
echo "  converte_prom / cp        = $r_cp (meta <= 2: $(atinge "$r_cp" '<=' 2))"
echo "  xxd -p sem quebras / converte_prom --para-hex = $r_xxd_p"

# Peak resident memory, as the kernel counts it for the process.
pico() { /usr/bin/time -f %M "$prog" "$@" saida_pico 2>&1 >/dev/null | tail -1; }
memoria() {
  local rotulo=$1 pequena=$2 grande=$3 p g diferenca meta
  shift 3
  p=$(pico "$@" "$pequena")
  g=$(pico "$@" "$grande")
  diferenca=$((g > p ? g - p : p - g))
  meta=$([ $diferenca -le 1024 ] && echo "meta atingida" || echo "meta NÃO atingida")
  echo "memória de pico de $rotulo: $p KB e $g KB, diferença $diferenca KB (meta <= 1024 KB: $meta)"
}
memoria "converte_prom (2 MB e 200 MB de texto)" pequena.hex entrada.hex
memoria "converte_prom --para-hex (1 MB e 100 MB de bytes)" pequeno.bin esperado.bin --para-hex
rm -f saida_pico

# --- the cost of fsync -------------------------------------------------------------------
# A new output each time, in a folder on a tmpfs (where fsync has nothing to wait for) and
# in one on a disk, of a lab-sized file (64 KB of bytes) and of the 100 MB one.
cat >sem_fsync.c <<'C'
int fsync(int descritor) { (void)descritor; return 0; }
C
cc -shared -fPIC -o sem_fsync.so sem_fsync.c
disco=$(mktemp -d -p "${PASTA_DISCO:-$raiz/build}")
memoria=$(mktemp -d -p /dev/shm)
trap 'rm -rf "$tmp" "$disco" "$memoria"' EXIT
echo "fsync: tmpfs em $memoria ($(stat -f -c %T "$memoria")), disco em $disco ($(stat -f -c %T "$disco"))"
head -c $((128 * 1024)) entrada.hex >lab.hex
head -c $((64 * 1024)) esperado.bin >lab.bin
for tamanho in lab entrada; do
  case $tamanho in lab) esperado_fsync=lab.bin ;; entrada) esperado_fsync=esperado.bin ;; esac
  nomes=(com_fsync_tmpfs sem_fsync_tmpfs com_fsync_disco sem_fsync_disco)
  unset tempos med
  declare -A tempos med
  roda() {
    local pasta=$memoria
    case $1 in *_disco) pasta=$disco ;; esac
    rm -f "$pasta/saida.bin"
    case $1 in
      com_fsync_*) "$prog" "$tamanho.hex" "$pasta/saida.bin" ;;
      sem_fsync_*) LD_PRELOAD="$tmp/sem_fsync.so" "$prog" "$tamanho.hex" "$pasta/saida.bin" ;;
    esac
  }
  confere() {
    local pasta=$memoria
    case $1 in *_disco) pasta=$disco ;; esac
    cmp -s "$pasta/saida.bin" "$esperado_fsync" || { echo "a saída de $1 difere da esperada" >&2; exit 1; }
  }
  echo "fsync, saída de $(stat -c %s "$esperado_fsync") bytes:"
  alterna "$rodadas" 1
  mostra_medianas
  echo "  com / sem fsync: tmpfs $(razao "${med[com_fsync_tmpfs]}" "${med[sem_fsync_tmpfs]}"), disco" \
    "$(razao "${med[com_fsync_disco]}" "${med[sem_fsync_disco]}")"
done

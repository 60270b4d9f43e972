#!/usr/bin/env bash
# Long fuzz runs: every fuzz target of tests/fuzz/ at once, the machine's cores shared out
# among them (libFuzzer's fork mode), each from a fresh copy of its seed corpus, then the
# inputs each one ran, how long it ran and whether it found anything. Builds the fuzz preset
# first (clang, ASan and UBSan).
#   bench/fuzz-long.sh [SEGUNDOS_POR_ALVO] [PASTA_DO_BUILD] [EXECUCOES_POR_ALVO]
# Defaults: 600 s, build/fuzz, no count. With EXECUCOES_POR_ALVO a target stops once it has
# run that many inputs, and one that has not when its time is up fails. NUCLEOS sets the
# number of cores to share out (default: all of them).
set -euo pipefail
cd "$(dirname "$0")/.."
raiz=$PWD
segundos=${1:-600}
pasta=${2:-$raiz/build/fuzz}
meta=${3:-0}
nucleos=${NUCLEOS:-$(nproc)}
for n in "$segundos" "$meta" "$nucleos"; do
  case "$n" in
    '' | *[!0-9]*)
      echo "uso: [NUCLEOS=N] $0 [SEGUNDOS_POR_ALVO] [PASTA_DO_BUILD] [EXECUCOES_POR_ALVO]" >&2
      exit 2
      ;;
  esac
done
if [ "$segundos" -eq 0 ] || [ "$nucleos" -eq 0 ]; then
  echo "uso: [NUCLEOS=N] $0 [SEGUNDOS_POR_ALVO] [PASTA_DO_BUILD] [EXECUCOES_POR_ALVO]" >&2
  exit 2
fi

[ -f "$pasta/CMakeCache.txt" ] || cmake --preset fuzz -B "$pasta" >/dev/null
cmake --build "$pasta" -j "$nucleos" >/dev/null

alvos=()
for f in tests/fuzz/fuzz_*.cpp; do
  n=$(basename "$f" .cpp)
  alvos+=("${n#fuzz_}")
done

# Each target gets an equal share of the cores, the first ones one more while some are left
# over; at least one each.
processos=()
for i in "${!alvos[@]}"; do
  p=$((nucleos / ${#alvos[@]} + (i < nucleos % ${#alvos[@]} ? 1 : 0)))
  processos+=($((p > 0 ? p : 1)))
done

trabalho="$pasta/fuzz-long"
mkdir -p "$trabalho"
meta_texto=""
[ "$meta" -gt 0 ] && meta_texto=" ou $meta execuções"
echo "== ${#alvos[@]} alvos ao mesmo tempo em $nucleos núcleos, até $segundos s$meta_texto cada =="
SECONDS=0
pids=()
for i in "${!alvos[@]}"; do
  a=${alvos[$i]}
  tests/fuzz/executa.sh "$pasta/tests/fuzz/fuzz_$a" "tests/fuzz/corpus/$a" "$trabalho/$a" \
    "$segundos" "${processos[$i]}" "$meta" >"$trabalho/$a.log" 2>&1 &
  pids+=($!)
done

falhas=0
echo "alvo         processos      execuções  segundos     exec/s  resultado"
for i in "${!alvos[@]}"; do
  a=${alvos[$i]}
  resultado="nada encontrado"
  if ! wait "${pids[$i]}"; then
    resultado="FALHA (veja $trabalho/$a.log)"
    falhas=1
  fi
  execucoes=$(sed -n 's/^execucoes: //p' "$trabalho/$a.log")
  duracao=$(sed -n 's/^segundos: //p' "$trabalho/$a.log")
  execucoes=${execucoes:-?} duracao=${duracao:-?}
  taxa="?"
  [ "$execucoes" != "?" ] && [ "$duracao" != "?" ] && taxa=$((execucoes / (duracao > 0 ? duracao : 1)))
  if [ "$resultado" = "nada encontrado" ] && [ "$meta" -gt 0 ] && [ "$execucoes" != "?" ] &&
    [ "$execucoes" -lt "$meta" ]; then
    resultado="FALHA: menos de $meta execuções"
    falhas=1
  fi
  printf '%-12s %9s %14s %9s %10s  %s\n' "$a" "${processos[$i]}" "$execucoes" "$duracao" "$taxa" "$resultado"
done
echo "== duração total: $SECONDS s =="
exit $falhas

#!/usr/bin/env bash
# Long fuzz runs: every fuzz target of tests/fuzz/ for the given number of seconds, all at
# once, each from a fresh copy of its seed corpus, then the inputs each one ran and whether
# it found anything. Builds the fuzz preset first (clang, ASan and UBSan).
#   bench/fuzz-long.sh [SEGUNDOS_POR_ALVO] [PASTA_DO_BUILD]    (default 600, build/fuzz)
set -euo pipefail
cd "$(dirname "$0")/.."
raiz=$PWD
segundos=${1:-600}
pasta=${2:-$raiz/build/fuzz}
case "$segundos" in
  '' | 0 | *[!0-9]*) echo "uso: $0 [SEGUNDOS_POR_ALVO] [PASTA_DO_BUILD]" >&2; exit 2 ;;
esac

[ -f "$pasta/CMakeCache.txt" ] || cmake --preset fuzz -B "$pasta" >/dev/null
cmake --build "$pasta" -j "$(nproc)" >/dev/null

alvos=()
for f in tests/fuzz/fuzz_*.cpp; do
  n=$(basename "$f" .cpp)
  alvos+=("${n#fuzz_}")
done

trabalho="$pasta/fuzz-long"
mkdir -p "$trabalho"
echo "== ${#alvos[@]} alvos, $segundos s cada, ao mesmo tempo =="
pids=()
for a in "${alvos[@]}"; do
  tests/fuzz/executa.sh "$pasta/tests/fuzz/fuzz_$a" "tests/fuzz/corpus/$a" "$trabalho/$a" \
    "$segundos" >"$trabalho/$a.log" 2>&1 &
  pids+=($!)
done

falhas=0
echo "alvo              execuções     exec/s  resultado"
for i in "${!alvos[@]}"; do
  a=${alvos[$i]}
  resultado="nada encontrado"
  if ! wait "${pids[$i]}"; then
    resultado="FALHA (veja $trabalho/$a.log)"
    falhas=1
  fi
  execucoes=$(sed -n 's/^execucoes: //p' "$trabalho/$a.log")
  execucoes=${execucoes:-?}
  taxa=?
  [ "$execucoes" != "?" ] && taxa=$((execucoes / segundos))
  printf '%-12s %14s %10s  %s\n' "$a" "$execucoes" "$taxa" "$resultado"
done
exit $falhas

#!/usr/bin/env bash
# Runs one fuzz target for a bounded time from a fresh copy of its seed corpus, so that the
# repository is never written, and fails on any finding (crash, sanitizer report, leak,
# timeout, memory limit); the finding is kept in the work folder.
#   executa.sh ALVO PASTA_DAS_SEMENTES PASTA_DE_TRABALHO SEGUNDOS
# The last line printed is "execucoes: N", the inputs run, from libFuzzer's final statistics.
set -uo pipefail
alvo=$1 sementes=$2 trabalho=$3 segundos=$4

rm -rf "$trabalho" && mkdir -p "$trabalho/corpus" || exit 1
cp -R "$sementes/." "$trabalho/corpus/" || exit 1
"$alvo" -max_total_time="$segundos" -timeout=10 -print_final_stats=1 \
  -artifact_prefix="$trabalho/" "$trabalho/corpus" >"$trabalho/saida.txt" 2>&1
rc=$?
execucoes=$(sed -n 's/^stat::number_of_executed_units: *\([0-9]*\).*/\1/p' "$trabalho/saida.txt" |
  tail -1)
if [ $rc -ne 0 ]; then
  tail -n 60 "$trabalho/saida.txt"
  echo "ACHADO: $(basename "$alvo") terminou com código $rc; a entrada está em $trabalho/"
  exit 1
fi
if [ -z "$execucoes" ]; then
  tail -n 20 "$trabalho/saida.txt"
  echo "$(basename "$alvo"): libFuzzer não deu o número de execuções"
  exit 1
fi
grep -E "^#[0-9]+[[:space:]]+DONE" "$trabalho/saida.txt" | tail -1
echo "execucoes: $execucoes"

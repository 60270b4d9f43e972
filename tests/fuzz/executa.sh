#!/usr/bin/env bash
# Runs one fuzz target for a bounded time from a fresh copy of its seed corpus, so that the
# repository is never written, and fails on any finding (crash, sanitizer report, leak,
# timeout, memory limit); the finding is kept in the work folder.
#   executa.sh ALVO PASTA_DAS_SEMENTES PASTA_DE_TRABALHO SEGUNDOS [PROCESSOS [EXECUCOES]]
# With PROCESSOS above 1 the target runs in libFuzzer's fork mode on that many processes;
# with EXECUCOES it stops as soon as it has run that many inputs.
# The last lines printed are "segundos: S", the run's length, and "execucoes: N", the inputs
# run, from libFuzzer's final statistics (in fork mode, those of the jobs that finished).
set -uo pipefail
alvo=$1 sementes=$2 trabalho=$3 segundos=$4 processos=${5:-1} meta=${6:-0}

rm -rf "$trabalho" && mkdir -p "$trabalho/corpus" "$trabalho/tmp" || exit 1
cp -R "$sementes/." "$trabalho/corpus/" || exit 1
opcoes=(-max_total_time="$segundos" -timeout=10 -print_final_stats=1 -artifact_prefix="$trabalho/")
[ "$meta" -gt 0 ] && opcoes+=(-runs="$meta")
# Fork mode passes over timeouts and memory limits unless told not to; here they are
# findings too.
[ "$processos" -gt 1 ] && opcoes+=(-fork="$processos" -ignore_timeouts=0 -ignore_ooms=0)
SECONDS=0
# TMPDIR: the fork mode's job folders stay in the work folder.
TMPDIR="$trabalho/tmp" "$alvo" "${opcoes[@]}" "$trabalho/corpus" >"$trabalho/saida.txt" 2>&1
rc=$?
duracao=$SECONDS
if [ "$processos" -gt 1 ]; then
  execucoes=$(sed -n 's/^#\([0-9]*\): cov:.*/\1/p' "$trabalho/saida.txt" | tail -1)
else
  execucoes=$(sed -n 's/^stat::number_of_executed_units: *\([0-9]*\).*/\1/p' "$trabalho/saida.txt" |
    tail -1)
fi
# A fork job that fails while the others are being stopped leaves its input behind even
# though the run as a whole ends with 0.
achados=$(find "$trabalho" -maxdepth 1 -type f \( -name 'crash-*' -o -name 'leak-*' -o -name 'timeout-*' \
  -o -name 'oom-*' \) | head -5)
if [ $rc -ne 0 ] || [ -n "$achados" ]; then
  tail -n 60 "$trabalho/saida.txt"
  echo "ACHADO: $(basename "$alvo") terminou com código $rc; a entrada está em $trabalho/"
  [ -n "$achados" ] && echo "$achados"
  exit 1
fi
if [ -z "$execucoes" ]; then
  tail -n 20 "$trabalho/saida.txt"
  echo "$(basename "$alvo"): libFuzzer não deu o número de execuções"
  exit 1
fi
grep -E "^#[0-9]+[[:space:]]+DONE|^INFO: fuzzed for" "$trabalho/saida.txt" | tail -1
echo "segundos: $duracao"
echo "execucoes: $execucoes"

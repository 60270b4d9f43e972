# Sourced by the benchmarks that time whole commands: rounds that alternate the order of the
# commands, their medians and the ratios against the targets. The benchmark defines the
# array nomes and the functions roda NOME (runs the command) and confere NOME (checks its
# output, or exits); its outputs are named saida_*.

declare -A tempos med

# alterna RODADAS [AQUECE]: RODADAS rounds, each command once per round, starting one
# further along each time; with AQUECE=1 a first round that is not counted warms the caches.
# Each time, in µs, is appended to tempos[NOME].
alterna() {
  local rodadas=$1 aquece=${2:-0} r k nome inicio fim
  for ((r = -aquece; r < rodadas; r++)); do
    for ((k = 0; k < ${#nomes[@]}; k++)); do
      nome=${nomes[$(((r + aquece + k) % ${#nomes[@]}))]}
      rm -f saida_*
      inicio=$(date +%s%N)
      roda "$nome" || { echo "$nome terminou com erro" >&2; exit 1; }
      fim=$(date +%s%N)
      confere "$nome"
      if [ "$r" -ge 0 ]; then tempos[$nome]+="$(((fim - inicio) / 1000)) "; fi
    done
  done
  rm -f saida_*
}

mediana() {
  tr ' ' '\n' <<<"$1" | grep . | sort -n |
    awk '{v[NR] = $1} END {print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}'
}

# Prints each command's median in seconds with its rounds, and keeps it in med[NOME].
mostra_medianas() {
  local nome
  echo "medianas (s), saídas conferidas:"
  for nome in "${nomes[@]}"; do
    med[$nome]=$(mediana "${tempos[$nome]}")
    awk -v n="$nome" -v m="${med[$nome]}" -v t="${tempos[$nome]}" \
      'BEGIN {printf "  %-14s %8.3f   (rodadas em µs: %s)\n", n, m / 1e6, t}'
  done
}

razao() { awk -v a="$1" -v b="$2" 'BEGIN {printf "%.2f", a / b}'; }

# atinge VALOR >=|<= META: whether the target is met, in words.
atinge() {
  awk -v v="$1" -v op="$2" -v m="$3" \
    'BEGIN {ok = (op == ">=") ? v >= m : v <= m; print ok ? "meta atingida" : "meta NÃO atingida"}'
}

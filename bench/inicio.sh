#!/usr/bin/env bash
# Start-up cost under Wine: time from CreateProcess until the program's dialog is visible and
# its list holds its rows, in a working directory with 1000 PROM hex files against an empty
# one, and, as the peer of the difference, a bare list fill timed by the driver (the search of
# the same 1000 files and 1000 LB_ADDSTRING to the list box of a hidden dialog made from the
# program's template). Runs alternate, in one go. Prints the medians and the two ratios
# (targets: 1000 files at most 1.25 times an empty folder; the extra time at most 2 times the
# bare fill).
#   bench/inicio.sh [RODADAS] [64|32]      (needs ./test.sh or the Windows build done once)
set -euo pipefail
cd "$(dirname "$0")/.."
raiz=$PWD
rodadas=${1:-25}
arq=${2:-64}
programas="$raiz/build/win$arq"
[ -x "$programas/driver_e2e.exe" ] || { echo "falta $programas/driver_e2e.exe: rode ./test.sh antes" >&2; exit 1; }

estado="$raiz/build/bench/inicio-$arq"
vazia="$estado/vazia" cheia="$estado/mil"
rm -rf "$vazia" "$cheia"
mkdir -p "$vazia" "$cheia"
for i in $(seq -w 0 999); do printf '3A' >"$cheia/prom$i.hex"; done

source tests/e2e/tela.sh "$arq" "$estado"
janela_programas="Z:$(echo "$programas" | tr / '\\')"

# mede ROTEIRO PASTA CHAVE [LINHAS]: prints the time the driver's walk reports under CHAVE,
# in ms; with LINHAS, the walk must also report that many rows.
mede() {
  local saida tempo
  saida=$(cd "$2" && "$WINE" "$programas/driver_e2e.exe" "$1" "$janela_programas" </dev/null 2>&1 | tr -d '\r') || true
  tempo=$(echo "$saida" | sed -n "s/^$3 //p")
  if [ -z "$tempo" ] || { [ -n "${4:-}" ] && ! echo "$saida" | grep -qx "linhas $4"; }; then
    echo "medição $1 falhou em $2:" >&2
    echo "$saida" >&2
    exit 1
  fi
  echo "$tempo"
}

# Warm the caches once.
mede mede_inicio "$vazia" inicio_ms >/dev/null
mede mede_inicio "$cheia" inicio_ms >/dev/null
mede mede_preenchimento "$cheia" preenchimento_ms 1000 >/dev/null
: >"$estado/vazia.txt"; : >"$estado/mil.txt"; : >"$estado/preenchimento.txt"
for _ in $(seq "$rodadas"); do
  mede mede_inicio "$vazia" inicio_ms >>"$estado/vazia.txt"
  mede mede_inicio "$cheia" inicio_ms >>"$estado/mil.txt"
  mede mede_preenchimento "$cheia" preenchimento_ms 1000 >>"$estado/preenchimento.txt"
done

python3 - "$arq" "$estado/vazia.txt" "$estado/mil.txt" "$estado/preenchimento.txt" <<'PY'
import statistics, sys
def serie(nome):
    return [float(x) for x in open(nome) if x.strip()]
def meta(ok):
    return "meta atingida" if ok else "meta NÃO atingida"
v, m, p = serie(sys.argv[2]), serie(sys.argv[3]), serie(sys.argv[4])
mv, mm, mp = statistics.median(v), statistics.median(m), statistics.median(p)
print(f"{sys.argv[1]} bits, {len(v)} rodadas alternadas; medianas:")
print(f"  início, pasta vazia:           {mv:7.1f} ms ({min(v):.1f}..{max(v):.1f})")
print(f"  início, 1000 arquivos de PROM: {mm:7.1f} ms ({min(m):.1f}..{max(m):.1f})")
print(f"  preenchimento puro (1000):     {mp:7.1f} ms ({min(p):.1f}..{max(p):.1f})")
extra = mm - mv
r1, r2 = mm / mv, extra / mp
print(f"razão 1000/vazia: {r1:.2f} (meta <= 1.25: {meta(r1 <= 1.25)})")
print(f"tempo a mais {extra:.1f} ms / preenchimento puro: {r2:.2f} (meta <= 2: {meta(r2 <= 2)})")
PY

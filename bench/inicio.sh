#!/usr/bin/env bash
# Start-up cost under Wine: time from the program's start until its dialog is visible, in a
# working directory with 1000 PROM hex files against an empty one, runs alternating, in one
# go. Prints the medians and their ratio (target: at most 1.3).
#   bench/inicio.sh [RODADAS] [64|32]      (needs ./test.sh or the Windows build done once)
set -euo pipefail
cd "$(dirname "$0")/.."
raiz=$PWD
rodadas=${1:-15}
arq=${2:-64}
programas="$raiz/build/win$arq"
[ -x "$programas/driver_e2e.exe" ] || { echo "falta $programas/driver_e2e.exe: rode ./test.sh antes" >&2; exit 1; }

estado="$raiz/build/bench/inicio-$arq"
vazia="$estado/vazia" cheia="$estado/mil"
rm -rf "$vazia" "$cheia"
mkdir -p "$vazia" "$cheia"
for i in $(seq -w 0 999); do printf '3A' >"$cheia/prom$i.hex"; done

trap '"$raiz"/tests/e2e/ambiente.sh encerra "$arq" "$estado" >/dev/null 2>&1 || true' EXIT
tests/e2e/ambiente.sh inicia "$arq" "$estado" >/dev/null
source tests/e2e/wine.sh "$arq" "$estado"
export DISPLAY=":$(cat "$estado/display")"
janela_programas="Z:$(echo "$programas" | tr / '\\')"

mede() {  # prints one start-up time in ms, measured in folder $1
  local saida tempo
  saida=$(cd "$1" && "$WINE" "$programas/driver_e2e.exe" mede_inicio "$janela_programas" </dev/null 2>&1 | tr -d '\r') || true
  tempo=$(echo "$saida" | sed -n 's/^inicio_ms //p')
  if [ -z "$tempo" ]; then
    echo "medição falhou em $1:" >&2
    echo "$saida" >&2
    exit 1
  fi
  echo "$tempo"
}

mede "$vazia" >/dev/null; mede "$cheia" >/dev/null  # warm the caches once
: >"$estado/vazia.txt"; : >"$estado/mil.txt"
for _ in $(seq "$rodadas"); do
  mede "$vazia" >>"$estado/vazia.txt"
  mede "$cheia" >>"$estado/mil.txt"
done

python3 - "$estado/vazia.txt" "$estado/mil.txt" <<'PY'
import statistics, sys
v = [float(x) for x in open(sys.argv[1]) if x.strip()]
m = [float(x) for x in open(sys.argv[2]) if x.strip()]
mv, mm = statistics.median(v), statistics.median(m)
print(f"pasta vazia: mediana {mv:.1f} ms ({len(v)} rodadas, {min(v):.1f}..{max(v):.1f})")
print(f"1000 PROMs:  mediana {mm:.1f} ms ({len(m)} rodadas, {min(m):.1f}..{max(m):.1f})")
print(f"razão 1000/vazia: {mm / mv:.2f} (meta: no máximo 1.30)")
PY

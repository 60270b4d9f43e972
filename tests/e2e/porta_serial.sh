#!/usr/bin/env bash
# Runs the case of a serial port that never answers: for its duration COM1 of the prefix is
# a pseudo-terminal that nobody writes to, whose master end a background process holds open
# (with it closed, a read would fail at once instead). Wine makes dosdevices/com1 from
# HKLM\Software\Wine\Ports when the prefix starts, so the port is set there and the
# wineserver started again; afterwards the value goes, the wineserver starts again and the
# link is what it was, for the cases that follow.
#   porta_serial.sh 64|32 PASTA_DE_ESTADO PASTA_DOS_PROGRAMAS CASO
set -uo pipefail
arq=$1 estado=$2 programas=$3 caso=$4
aqui=$(cd "$(dirname "$0")" && pwd)
source "$aqui/wine.sh" "$arq" "$estado"
[ -s "$estado/display" ] || { echo "ambiente $arq não iniciado" >&2; exit 1; }
export DISPLAY=":$(cat "$estado/display")"

porta="$estado/porta_serial"
link="$WINEPREFIX/dosdevices/com1"
rm -rf "$porta" && mkdir -p "$porta" || exit 1
antes=$(readlink "$link" 2>/dev/null || true)

# The persistent wineserver of ambiente.sh, started again with the prefix's services (which
# make the COM links). Changes to the registry are saved once the old server has ended.
reinicia_wine() {
  "$WINESERVER" -k >/dev/null 2>&1 || true
  "$WINESERVER" -w >/dev/null 2>&1 || true
  "$WINE" reg "$@" >/dev/null 2>&1 </dev/null || return 1
  "$WINESERVER" -w >/dev/null 2>&1 || true
  setsid "$WINESERVER" -p >/dev/null 2>&1 </dev/null &
  "$WINE" cmd /c exit >/dev/null 2>&1 </dev/null || true
}

touch "$porta/segura"
# At most three minutes, whatever becomes of this script.
setsid python3 -c '
import os, pty, sys, time
pasta = sys.argv[1]
mestre, escravo = pty.openpty()
with open(os.path.join(pasta, "pty.tmp"), "w") as f:
    f.write(os.ttyname(escravo))
os.close(escravo)
os.rename(os.path.join(pasta, "pty.tmp"), os.path.join(pasta, "pty"))
fim = time.time() + 180
while os.path.exists(os.path.join(pasta, "segura")) and time.time() < fim:
    time.sleep(0.1)
' "$porta" >"$porta/pty.log" 2>&1 </dev/null &
pid_pty=$!

restaura() {
  reinicia_wine delete 'HKLM\Software\Wine\Ports' /v COM1 /f
  if [ "$(readlink "$link" 2>/dev/null || true)" != "$antes" ]; then
    rm -f "$link"
    [ -n "$antes" ] && ln -s "$antes" "$link"
  fi
  rm -f "$porta/segura"
  wait "$pid_pty" 2>/dev/null
}
trap restaura EXIT

for _ in $(seq 100); do [ -s "$porta/pty" ] && break; sleep 0.05; done
[ -s "$porta/pty" ] || { echo "FALHA: o pseudoterminal não foi criado" >&2; cat "$porta/pty.log" >&2; exit 1; }
pty=$(cat "$porta/pty")
reinicia_wine add 'HKLM\Software\Wine\Ports' /v COM1 /d "$pty" /f ||
  { echo "FALHA: não consegui pôr COM1 no registro" >&2; exit 1; }
if [ "$(readlink "$link")" != "$pty" ]; then
  echo "FALHA: COM1 do prefixo é $(readlink "$link"), não $pty" >&2
  exit 1
fi
echo "COM1: $pty (antes: ${antes:-nenhuma})"
PORTA_SERIAL_PTY=$pty "$aqui/caso.sh" "$arq" "$estado" "$programas" "$caso"

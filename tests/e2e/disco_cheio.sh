#!/bin/sh
# Runs a command in the current directory with its folder "cheio" a nearly full disk: a
# tmpfs that holds what "para_cheio" held and then has 40 KB left, less than one stream
# buffer (64 KB) but not none, so that a write is cut short rather than refused; with
# --sem-espaco first, with no block left at all, where a new file can still be made (an
# inode is not a block) but not a byte written. Wine gets a wineserver of
# its own there, since the server is what opens the files. Run by the cases of
# casos_disco_cheio.cpp, in a mount namespace of its own (as root), which takes the mounts
# with it:
#   unshare -m sh disco_cheio.sh [--sem-espaco] COMANDO [ARGUMENTOS...]
# It leaves in the current directory the command's exit code (ns.codigo), the names left
# in "cheio" (ns.conteudo), what cheio/lista.bin held (ns.lista) and, when the command ran
# Wine, ns.servidor_proprio. WINEPREFIX and WINESERVER are those of the case.
set -e
sem_espaco=false
if [ "${1:-}" = --sem-espaco ]; then
  sem_espaco=true
  shift
fi
mkdir -p cheio
mount -t tmpfs -o size=4m tmpfs cheio
cp -a para_cheio/. cheio/
if $sem_espaco; then
  # dd stops at the first write that finds no room: every block is taken.
  dd if=/dev/zero of=cheio/enche bs=1024 2>/dev/null || true
  [ "$(df -k --output=avail cheio | tail -n 1)" -eq 0 ]
else
  livre=$(df -k --output=avail cheio | tail -n 1)
  dd if=/dev/zero of=cheio/enche bs=1024 count=$((livre - 40)) 2>/dev/null
fi
# A wineserver of its own, found where Wine looks for one: /tmp/.wine-UID, or, in Debian's
# Wine, the folder of /tmp that $WINEPREFIX/wineserver names.
servidor=wine-ns-$$
mkdir -p "/tmp/.wine-$(id -u)"
mount -t tmpfs tmpfs "/tmp/.wine-$(id -u)"
if [ -f "$WINEPREFIX/wineserver" ]; then
  rm -f ns.servidor
  printf %s "$servidor" >ns.servidor
  chmod 400 ns.servidor
  mount --bind ns.servidor "$WINEPREFIX/wineserver"
fi
set +e
("$@")
echo $? >ns.codigo
if [ -n "$(ls -d "/tmp/$servidor"/server-* "/tmp/.wine-$(id -u)"/server-* 2>/dev/null)" ]; then
  "$WINESERVER" -k
  echo proprio >ns.servidor_proprio
fi
rm -rf "/tmp/$servidor"
ls -A cheio >ns.conteudo
cat cheio/lista.bin >ns.lista 2>/dev/null || true

#!/usr/bin/env bash
# Shows that verifica.sh refuses what it must: builds proibido.c for 32 bits (a Vista
# function, a fifth DLL, an import by ordinal) and expects each fault to be named, and the
# check to fail, with and without --so-dlls.
#   autoteste.sh PASTA_DE_TRABALHO
set -uo pipefail
aqui=$(cd "$(dirname "$0")" && pwd)
trabalho=$1
rm -rf "$trabalho" && mkdir -p "$trabalho" || exit 1
cd "$trabalho" || exit 1
i686-w64-mingw32-dlltool -d "$aqui/ordinal.def" -l libordinal.a -k || exit 1
i686-w64-mingw32-gcc-posix -D_WIN32_WINNT=0x0600 "$aqui/proibido.c" -L. -lordinal -ladvapi32 \
  -o proibido.exe || exit 1

erro=0
espera() {  # espera SAIDA TEXTO: the output must hold the line
  grep -qF -- "$2" <<<"$1" || { echo "faltou: $2"; erro=1; }
}

saida=$("$aqui/verifica.sh" proibido.exe)
rc=$?
echo "$saida"
[ $rc -eq 1 ] || { echo "verifica.sh deu $rc, e não 1"; erro=1; }
espera "$saida" "FALHA proibido.exe: KERNEL32!GetTickCount64 não está na lista do Windows XP SP3"
espera "$saida" "FALHA proibido.exe: importa de ADVAPI32.dll, DLL fora das quatro permitidas"
espera "$saida" "FALHA proibido.exe: importação por ordinal (100) de KERNEL32"
espera "$saida" "FALHA proibido.exe: ADVAPI32!RegOpenKeyA não está na lista do Windows XP SP3"

saida=$("$aqui/verifica.sh" --so-dlls proibido.exe)
rc=$?
echo "$saida"
[ $rc -eq 1 ] || { echo "verifica.sh --so-dlls deu $rc, e não 1"; erro=1; }
espera "$saida" "FALHA proibido.exe: importa de ADVAPI32.dll, DLL fora das quatro permitidas"
if grep -q GetTickCount64 <<<"$saida"; then echo "--so-dlls julgou uma função"; erro=1; fi

# And a file that is no executable at all.
echo texto >nada.exe
saida=$("$aqui/verifica.sh" nada.exe)
rc=$?
echo "$saida"
[ $rc -eq 1 ] || { echo "verifica.sh deu $rc para um arquivo que não é executável"; erro=1; }
exit $erro

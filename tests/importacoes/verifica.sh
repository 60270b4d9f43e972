#!/usr/bin/env bash
# Checks the import table of Windows executables against what Windows XP SP3 offers: every
# DLL must be KERNEL32, USER32, GDI32 or msvcrt, and every imported function one of those
# listed for its DLL in xp_sp3.txt. With --so-dlls only the DLLs are checked (the 64-bit
# build: XP SP3 is 32-bit only), and the imports missing from the list are only counted.
#   verifica.sh [--so-dlls] EXE...
# Reads the table with objdump -p of mingw-w64's binutils (i686 or x86_64, by the file's
# format). Prints one line per executable, and one per fault; fails when there is any.
set -uo pipefail
lista="$(dirname "$0")/xp_sp3.txt"
so_dlls=0
if [ "${1:-}" = --so-dlls ]; then
  so_dlls=1
  shift
fi
[ $# -ge 1 ] || { echo "uso: $0 [--so-dlls] EXE..." >&2; exit 2; }
[ -r "$lista" ] || { echo "falta a lista $lista" >&2; exit 2; }

falhas=0
for exe in "$@"; do
  formato=$(x86_64-w64-mingw32-objdump -f "$exe" 2>/dev/null | sed -n 's/.*file format //p')
  case "$formato" in
    pei-i386) objdump=i686-w64-mingw32-objdump ;;
    pei-x86-64) objdump=x86_64-w64-mingw32-objdump ;;
    *)
      echo "FALHA $exe: não é um executável do Windows que o objdump leia" \
        "(${formato:-sem formato})"
      falhas=1
      continue
      ;;
  esac
  if ! tabela=$("$objdump" -p "$exe"); then
    echo "FALHA $exe: $objdump -p falhou"
    falhas=1
    continue
  fi
  # Import lines under "DLL Name: X" look like "<tab>vma<tab> hint  name"; a blank line ends
  # the functions of a DLL. A line with a hint and no name is an import by ordinal, which the
  # list cannot vouch for.
  printf '%s\n' "$tabela" | awk -v lista="$lista" -v exe="$exe" -v so_dlls="$so_dlls" '
    BEGIN {
      while ((getline l < lista) > 0) {
        sub(/\r$/, "", l)
        if (l ~ /^[ \t]*(#|$)/) continue
        if (l ~ /^\[[A-Za-z0-9_]+\]$/) {
          secao = toupper(substr(l, 2, length(l) - 2))
          permitida[secao] = 1
          continue
        }
        if (secao == "") { print "FALHA lista: função fora de uma seção: " l; erro = 1; continue }
        lista_ok[secao "!" l] = 1
      }
      close(lista)
    }
    /^\tDLL Name: / {
      dll = toupper($3)
      sub(/\.DLL$/, "", dll)
      if (!(dll in vistas)) { vistas[dll] = 1; nomes = nomes " " dll; ndlls++ }
      if (!(dll in permitida)) {
        print "FALHA " exe ": importa de " $3 ", DLL fora das quatro permitidas"
        erro = 1
      }
      next
    }
    /^$/ { dll = ""; next }
    dll != "" && /^\t[0-9a-f]+\t/ {
      nfuncoes++
      if (NF < 3 || $3 == "<none>") {
        print "FALHA " exe ": importação por ordinal (" $2 ") de " dll
        erro = 1
        next
      }
      if ((dll "!" $3) in lista_ok) next
      if (so_dlls) { fora++; next }
      print "FALHA " exe ": " dll "!" $3 " não está na lista do Windows XP SP3"
      erro = 1
    }
    END {
      if (!nfuncoes) { print "FALHA " exe ": nenhuma importação encontrada na tabela"; erro = 1 }
      if (!erro) {
        extra = ""
        if (so_dlls) extra = sprintf(" (%d delas fora da lista do XP SP3, não verificadas)", fora)
        printf "OK %s: %d funções de %d DLLs:%s%s\n", exe, nfuncoes, ndlls, nomes, extra
      }
      exit erro
    }' || falhas=1
done
exit $falhas

#!/usr/bin/env bash
# Checks the Linux package that the native build made (./test.sh makes it before CTest runs:
# cmake --build --preset native --target package), as a user gets it, without touching the
# machine's own /usr: the .deb is unpacked with dpkg-deb -x into a folder of its own.
#   verifica_linux.sh PARTE PASTA_DO_BUILD FONTES VERSAO
# PARTE is one of:
#   conteudo  the files, their modes and owner, the control fields (dpkg-deb -f), the
#             SHA-256 files, the .tar.gz with the same files, the program stripped, the
#             compressed files gzip -9n, the copyright file and the changelog;
#   uso       the unpacked converte_prom: a round trip through --para-hex, --verifica and the
#             conversion (by names and as a filter), --versao (the package's version) and
#             --ajuda;
#   manual    both manual pages: man --warnings -l has nothing to say, the sections in
#             order, the version and the date of the build, the whatis line, and every message
#             that only the native build prints (verifica_mensagens.py);
#   lintian   Debian's checker reports no error and no warning.
# Exits 77 (PULADO) when a command that the part needs is missing.
set -uo pipefail

parte=${1:?uso: verifica_linux.sh conteudo|uso|manual|lintian PASTA_DO_BUILD FONTES VERSAO}
build=${2:?falta PASTA_DO_BUILD}
fontes=${3:?falta FONTES}
versao=${4:?falta VERSAO}
aqui=$(cd "$(dirname "$0")" && pwd)
build=$(cd "$build" && pwd) && fontes=$(cd "$fontes" && pwd) || exit 1
falhas=0
falha() { echo "FALHA: $*" >&2; falhas=$((falhas + 1)); }
precisa() {
  for c in "$@"; do
    command -v "$c" >/dev/null || { echo "PULADO: sem o comando $c"; exit 77; }
  done
}

precisa dpkg dpkg-deb
arq=$(dpkg --print-architecture)
deb=$build/converte-prom_${versao}_$arq.deb
tgz=$build/converte-prom-$versao-linux-$arq.tar.gz
for p in "$deb" "$tgz"; do
  [ -s "$p" ] || {
    echo "FALHA: $p não existe: o pacote é feito antes dos testes (./test.sh, ou" \
      "cmake --build --preset native --target package)" >&2
    exit 1
  }
done
trabalho=$(mktemp -d)
trap 'rm -rf "$trabalho"' EXIT
raiz=$trabalho/raiz
dpkg-deb -x "$deb" "$raiz" || { echo "FALHA: dpkg-deb -x não extraiu $deb" >&2; exit 1; }
programa=$raiz/usr/bin/converte_prom
paginas=("$raiz/usr/share/man/man1/converte_prom.1.gz" "$raiz/usr/share/man/pt_BR/man1/converte_prom.1.gz")

conteudo() {
  precisa python3 gzip readelf
  # Exactly these entries, folders 0755 and files 0644 (the program 0755), all root's.
  esperado="drwxr-xr-x root/root ./usr/
drwxr-xr-x root/root ./usr/bin/
-rwxr-xr-x root/root ./usr/bin/converte_prom
drwxr-xr-x root/root ./usr/share/
drwxr-xr-x root/root ./usr/share/doc/
drwxr-xr-x root/root ./usr/share/doc/converte-prom/
-rw-r--r-- root/root ./usr/share/doc/converte-prom/changelog.gz
-rw-r--r-- root/root ./usr/share/doc/converte-prom/copyright
drwxr-xr-x root/root ./usr/share/man/
drwxr-xr-x root/root ./usr/share/man/man1/
-rw-r--r-- root/root ./usr/share/man/man1/converte_prom.1.gz
drwxr-xr-x root/root ./usr/share/man/pt_BR/
drwxr-xr-x root/root ./usr/share/man/pt_BR/man1/
-rw-r--r-- root/root ./usr/share/man/pt_BR/man1/converte_prom.1.gz"
  visto=$(dpkg-deb -c "$deb" | awk '{print $1, $2, $6}' | LC_ALL=C sort -k3)
  [ "$visto" = "$esperado" ] || falha "o .deb tem:"$'\n'"$visto"$'\n'"e devia ter:"$'\n'"$esperado"

  # The control fields.
  campo() { dpkg-deb -f "$deb" "$1"; }
  for par in "Package=converte-prom" "Version=$versao" "Architecture=$arq" "Section=electronics" \
    "Priority=optional" "Maintainer=Equipe do carrega_fpga <carrega-fpga@example.invalid>"; do
    nome=${par%%=*} valor=${par#*=}
    [ "$(campo "$nome")" = "$valor" ] || falha "$nome: \"$(campo "$nome")\", e devia ser \"$valor\""
  done
  # Depends is what dpkg-shlibdeps found: the C library at least, with its version.
  campo Depends | grep -Eq '(^|, )libc6 \(>= [0-9.]+\)' || falha "Depends sem a libc6: \"$(campo Depends)\""
  descricao=$(campo Description)
  resumo=$(printf '%s\n' "$descricao" | head -1)
  [ "$resumo" = "converte e verifica os arquivos de PROM da placa ISA com FPGA" ] ||
    falha "o resumo da descrição é \"$resumo\""
  printf '%s\n' "$descricao" | tail -n +2 | grep -q 'As mensagens são em português' ||
    falha "a descrição longa, em português, falta:"$'\n'"$descricao"

  # Beside each package its SHA-256, in the form sha256sum -c reads.
  for p in "$deb" "$tgz"; do
    nome=$(basename "$p")
    esperado_soma="$(sha256sum <"$p" | cut -c1-64)  $nome"
    [ "$(cat "$p.sha256" 2>/dev/null)" = "$esperado_soma" ] || falha "$p.sha256 não é \"$esperado_soma\""
  done

  # The .tar.gz: the same files, byte for byte, under one folder laid out as under /usr.
  topo=converte-prom-$versao-linux-$arq
  mkdir -p "$trabalho/tgz" && tar -xzf "$tgz" -C "$trabalho/tgz" || falha "tar não extraiu $tgz"
  (cd "$raiz/usr" && find . -type f | LC_ALL=C sort) >"$trabalho/no_deb"
  (cd "$trabalho/tgz/$topo" 2>/dev/null && find . -type f | LC_ALL=C sort) >"$trabalho/no_tgz"
  cmp -s "$trabalho/no_deb" "$trabalho/no_tgz" ||
    falha "o .tar.gz não tem os arquivos do .deb em $topo/:"$'\n'"$(diff "$trabalho/no_deb" "$trabalho/no_tgz")"
  while read -r f; do
    cmp -s "$raiz/usr/$f" "$trabalho/tgz/$topo/$f" || falha "$f difere entre o .deb e o .tar.gz"
  done <"$trabalho/no_deb"

  # The program without its symbols.
  if readelf -S "$programa" | grep -Eq '\.symtab|\.debug_'; then
    falha "$programa tem símbolos ou informação de depuração (não foi despojado)"
  fi

  # Compressed with gzip -9n: no name (flag 0x08) and no time in the header, and the
  # extra flag of the smallest deflate (2).
  for g in "${paginas[@]}" "$raiz/usr/share/doc/converte-prom/changelog.gz"; do
    read -r _ _ _ flg t0 t1 t2 t3 xfl _ < <(od -An -tu1 -N 10 "$g")
    [ $((flg & 8)) -eq 0 ] && [ $((t0 + t1 + t2 + t3)) -eq 0 ] && [ "$xfl" -eq 2 ] ||
      falha "$g não está comprimido com gzip -9n (flags $flg, hora $t0 $t1 $t2 $t3, xfl $xfl)"
  done
  cmp -s "${paginas[0]}" "${paginas[1]}" || falha "as duas páginas de manual diferem"

  # copyright: Debian's machine-readable format, with LICENSE's notice and text.
  python3 - "$raiz/usr/share/doc/converte-prom/copyright" "$fontes/LICENSE" <<'PY' || falhas=$((falhas + 1))
import re, sys
copyright = open(sys.argv[1], encoding="utf-8").read()
licenca = open(sys.argv[2], encoding="utf-8").read()
erros = []
if not copyright.startswith("Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n"):
    erros.append("a primeira linha não é o Format do formato legível por máquina")
aviso = re.search(r"^Copyright \(c\) (.+)$", licenca, re.M).group(1)
if "\nCopyright: %s\n" % aviso not in copyright:
    erros.append("falta \"Copyright: %s\"" % aviso)
if "os autores do carrega_fpga" not in aviso:
    erros.append("LICENSE não é dos autores do carrega_fpga: %s" % aviso)
campo = re.search(r"^License: Expat\n((?: .*\n)+)", copyright, re.M)
if not campo:
    erros.append("falta o parágrafo License: Expat com o texto")
else:
    texto = "\n".join("" if l == " ." else l[1:] for l in campo.group(1).rstrip("\n").split("\n"))
    inicio = licenca.index("Permission is hereby granted")
    if texto != licenca[inicio:].strip():
        erros.append("o texto da licença não é o de LICENSE")
for e in erros:
    print("FALHA: copyright: " + e, file=sys.stderr)
sys.exit(1 if erros else 0)
PY

  # changelog: a native package's, whose newest entry is this version, and one entry for each
  # version of LEIAME's history.
  if command -v dpkg-parsechangelog >/dev/null; then
    zcat "$raiz/usr/share/doc/converte-prom/changelog.gz" >"$trabalho/changelog"
    topo_versao=$(dpkg-parsechangelog -l "$trabalho/changelog" -S Version)
    [ "$topo_versao" = "$versao" ] || falha "a entrada mais nova do changelog é $topo_versao, não $versao"
    [ "$(dpkg-parsechangelog -l "$trabalho/changelog" -S Source)" = converte-prom ] ||
      falha "o changelog não é do converte-prom"
    # The version being built has its entry whether or not the guide has its section yet.
    no_leiame=$({ iconv -f CP1252 -t UTF-8 "$fontes/doc/LEIAME.txt" | tr -d '\r' |
      sed -n 's/^O QUE MUDOU NA VERSÃO \([0-9.]*\)$/\1.0/p'; echo "$versao"; } | sort -uV)
    no_changelog=$(dpkg-parsechangelog -l "$trabalho/changelog" --all --format rfc822 |
      sed -n 's/^Version: //p' | sort -V)
    [ "$no_changelog" = "$no_leiame" ] ||
      falha "o changelog tem as versões"$'\n'"$no_changelog"$'\n'"e o LEIAME conta"$'\n'"$no_leiame"
  else
    falha "sem dpkg-parsechangelog (dpkg-dev) para ler o changelog"
  fi
}

uso() {
  precisa python3 cmp
  cd "$trabalho" || exit 1
  # Every byte value, twice, and a few of the newlines that a hex dumper would add.
  python3 -c 'import sys; sys.stdout.buffer.write(bytes(range(256)) * 2 + b"\n\r\n")' >origem.bin
  crc=$(python3 -c 'import zlib, sys; print("%08X" % zlib.crc32(open(sys.argv[1], "rb").read()))' origem.bin)
  tamanho=$(stat -c %s origem.bin)
  "$programa" --para-hex origem.bin origem.hex || falha "--para-hex saiu com $?"
  [ "$(stat -c %s origem.hex)" -eq $((2 * tamanho)) ] || falha "origem.hex não tem dois dígitos por byte"
  LC_ALL=C grep -q '[^0-9A-F]' origem.hex && falha "origem.hex tem o que não é dígito hexadecimal maiúsculo"
  veredito=$("$programa" --verifica origem.hex)
  [ "$veredito" = "\"origem.hex\": formato correto, $tamanho bytes, CRC-32 $crc" ] ||
    falha "--verifica disse \"$veredito\""
  "$programa" origem.hex volta.bin || falha "a conversão saiu com $?"
  cmp -s origem.bin volta.bin || falha "a volta não deu os bytes de origem"
  "$programa" - - <origem.hex | cmp -s - origem.bin || falha "como filtro, a volta não deu os bytes de origem"

  [ "$("$programa" --versao)" = "converte_prom $(dpkg-deb -f "$deb" Version)" ] ||
    falha "--versao disse \"$("$programa" --versao)\", e o pacote é $(dpkg-deb -f "$deb" Version)"
  ajuda=$("$programa" --ajuda 2>erros.txt)
  codigo=$?
  [ $codigo -eq 0 ] && [ ! -s erros.txt ] || falha "--ajuda saiu com $codigo: $(cat erros.txt)"
  [ "$(printf '%s\n' "$ajuda" | head -1)" = "Uso: converte_prom [--] ENTRADA SAÍDA" ] ||
    falha "--ajuda começa com \"$(printf '%s\n' "$ajuda" | head -1)\""
}

manual() {
  precisa man python3 lexgrog
  # The sections, in this order, each once.
  secoes="NOME
SINOPSE
DESCRIÇÃO
OPÇÕES
LINHAS ESCRITAS
CÓDIGO DE SAÍDA
AMBIENTE
ARQUIVOS
EXEMPLOS
VEJA TAMBÉM"
  if [ -n "${SOURCE_DATE_EPOCH:-}" ]; then
    epoca=$SOURCE_DATE_EPOCH
  else
    epoca=$(git -C "$fontes" log -1 --format=%ct) || { falha "sem SOURCE_DATE_EPOCH e sem o git de $fontes"; return; }
  fi
  data=$(date -u -d "@$epoca" +%Y-%m-%d)
  for p in "${paginas[@]}"; do
    # As lintian asks it, and as a reader sees it: groff has no warning.
    avisos=$(LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z "$p" 2>&1 >/dev/null)
    [ -z "$avisos" ] || falha "man --warnings -l $p avisa:"$'\n'"$avisos"
    texto=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$p" 2>"$trabalho/avisos")
    [ -s "$trabalho/avisos" ] && falha "man -l $p avisa: $(cat "$trabalho/avisos")"
    vistas=$(printf '%s\n' "$texto" | LC_ALL=C.UTF-8 grep -E '^[[:upper:]][[:upper:] ]*$')
    [ "$vistas" = "$secoes" ] || falha "$p tem as seções"$'\n'"$vistas"$'\n'"e devia ter"$'\n'"$secoes"
    # The last line: the version and the date of this build.
    ultima=$(printf '%s\n' "$texto" | tail -1 | tr -s ' ')
    [ "$ultima" = "converte_prom $versao $data CONVERTE_PROM(1)" ] ||
      falha "$p termina com \"$ultima\", e devia dizer a versão $versao e a data $data"
    printf '%s\n' "$texto" | grep -q -- "--versao, --version" || falha "$p não fala de --versao"
    whatis=$(lexgrog "$p" 2>&1)
    case $whatis in
      *'"converte_prom - converte e verifica os arquivos de PROM da placa ISA com FPGA"') ;;
      *) falha "lexgrog não lê a linha de NOME de $p: $whatis" ;;
    esac
  done
  # What only the native build prints is in the page.
  python3 "$aqui/verifica_mensagens.py" --manual "${paginas[0]}" "$fontes/tests/mensagens_converte_prom.h" \
    "$fontes/tests/unit/teste_causas.cpp" ||
    falhas=$((falhas + 1))
}

lintian_() {
  precisa lintian
  # As root lintian says so on standard error; its verdict is in its tags on standard output.
  saida=$(lintian --tag-display-limit 0 "$deb" 2>"$trabalho/erros")
  codigo=$?
  printf '%s\n' "$saida"
  tags=$(printf '%s\n' "$saida" | grep -E '^[EW]: ')
  if [ -n "$tags" ]; then
    falha "lintian tem erros ou avisos:"$'\n'"$tags"
  elif [ $codigo -ne 0 ]; then
    # No tag to fail on, and a failure all the same: lintian itself did not run through.
    falha "lintian não leu $deb (código $codigo): $(cat "$trabalho/erros")"
  fi
}

case $parte in
  conteudo) conteudo ;;
  uso) uso ;;
  manual) manual ;;
  lintian) lintian_ ;;
  *) echo "PARTE desconhecida: $parte" >&2; exit 2 ;;
esac
[ $falhas -eq 0 ] || { echo "$falhas falha(s) em $parte de $deb" >&2; exit 1; }
echo "OK $parte: $deb"

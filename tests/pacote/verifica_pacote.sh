#!/usr/bin/env bash
# Checks a release ZIP: exactly carrega_fpga.exe, converte_prom.exe and LEIAME.txt at its
# root, the two programs built for the architecture the name says (-win32 or -win64), the
# guide in Windows-1252 with CR LF line ends, naming the version the name says and laid out
# as verifica_diagramacao.py asks (79 columns, continuation lines and underlines that line
# up), showing every message of the programs but those that only the Linux tool prints
# (verifica_mensagens.py, from the tests' own tables of them), and beside the ZIP its
# SHA-256 (NAME.zip.sha256, as sha256sum writes it). The ZIP lies in the build folder that
# made it (./test.sh makes it before CTest runs: cmake --build --target package), and holds
# that build's very programs and guide, byte for byte.
#   verifica_pacote.sh PASTA_DO_BUILD/carrega_fpga-VERSAO-win64.zip
set -uo pipefail

zip=${1:?uso: verifica_pacote.sh ARQUIVO.zip}
falhas=0
falha() { echo "FALHA: $*" >&2; falhas=$((falhas + 1)); }

[ -f "$zip" ] || { echo "FALHA: $zip não existe" >&2; exit 1; }
case "$(basename "$zip")" in
  *-win64.zip) maquina=8664 ;;   # IMAGE_FILE_MACHINE_AMD64
  *-win32.zip) maquina=014c ;;   # IMAGE_FILE_MACHINE_I386
  *) echo "FALHA: $zip não termina em -win32.zip nem em -win64.zip" >&2; exit 1 ;;
esac
nome=$(basename "$zip")
versao=$(printf '%s\n' "$nome" | sed -n 's/^carrega_fpga-\([0-9][0-9.]*[0-9]\)-win[36][24]\.zip$/\1/p')
[ -n "$versao" ] || { echo "FALHA: $nome não é carrega_fpga-VERSÃO-winNN.zip" >&2; exit 1; }

# The checksum file: one line, the hash of the ZIP's bytes, two spaces, the ZIP's name.
soma=$zip.sha256
if [ -s "$soma" ]; then
  esperado_soma="$(sha256sum <"$zip" | cut -c1-64)  $nome"
  visto_soma=$(cat "$soma")
  [ "$visto_soma" = "$esperado_soma" ] && [ "$(wc -l <"$soma")" -eq 1 ] ||
    falha "$soma diz \"$visto_soma\", e o ZIP dá \"$esperado_soma\""
else
  falha "$soma ausente ou vazio"
fi

echo "== unzip -l $zip"
unzip -l "$zip" || { echo "FALHA: unzip -l não leu $zip" >&2; exit 1; }

# unzip -Z1 gives one entry a line, directories included (with a trailing slash).
esperado=$'LEIAME.txt\ncarrega_fpga.exe\nconverte_prom.exe'
visto=$(unzip -Z1 "$zip" | LC_ALL=C sort)
[ "$visto" = "$esperado" ] ||
  falha "conteúdo diferente do esperado:"$'\n'"$visto"$'\n'"esperado:"$'\n'"$esperado"

dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
unzip -q "$zip" -d "$dir" || falha "unzip não extraiu $zip"

# PE header: "MZ", the offset of "PE\0\0" at 0x3C, then the machine field.
for exe in carrega_fpga.exe converte_prom.exe; do
  f=$dir/$exe
  [ -s "$f" ] || { falha "$exe ausente ou vazio"; continue; }
  [ "$(head -c 2 "$f")" = MZ ] || { falha "$exe não é um executável do Windows"; continue; }
  read -r b0 b1 b2 b3 < <(od -An -tu1 -j 60 -N 4 "$f")
  pe=$((b0 + 256 * (b1 + 256 * (b2 + 256 * b3))))
  assinatura=$(od -An -tx1 -j "$pe" -N 4 "$f" | tr -d ' ')
  m=$(od -An -tx1 -j $((pe + 4)) -N 2 "$f" | tr -d ' ')
  m=${m:2:2}${m:0:2}
  [ "$assinatura" = 50450000 ] || falha "$exe sem cabeçalho PE"
  [ "$m" = "$maquina" ] || falha "$exe é da máquina $m, e o pacote pede $maquina"
done

# What the build folder beside the ZIP made: a ZIP of an earlier build holds other bytes.
build=$(dirname "$zip")
for f in carrega_fpga.exe converte_prom.exe gerado/LEIAME.txt; do
  cmp -s "$dir/$(basename "$f")" "$build/$f" ||
    falha "$(basename "$f") do pacote não é o $build/$f deste build (faça o pacote de novo: cmake --build --target package)"
done

# The guide: Windows-1252 (none of the five undefined bytes), accented letters present and
# not UTF-8, every line ended by CR LF and no CR elsewhere.
leia=$dir/LEIAME.txt
if [ -s "$leia" ]; then
  python3 - "$leia" "$versao" <<'PY' || falhas=$((falhas + 1))
import re, sys
b = open(sys.argv[1], "rb").read()
erros = []
primeira = b.split(b"\r\n")[0]
if sys.argv[2].encode() not in primeira:
    erros.append("a primeira linha não diz a versão %s: %r" % (sys.argv[2], primeira))
for m in re.findall(rb"@[A-Za-z_]+@", b):
    erros.append("%s ficou no texto sem ser substituído" % m.decode())
try:
    b.decode("cp1252")
except UnicodeDecodeError as e:
    erros.append("byte 0x%02X na posição %d não existe em Windows-1252" % (b[e.start], e.start))
if not any(c >= 0x80 for c in b):
    erros.append("nenhuma letra acentuada: o guia em português deveria ter")
else:
    try:
        b.decode("utf-8")
        erros.append("o texto é UTF-8, não Windows-1252")
    except UnicodeDecodeError:
        pass
if not b.endswith(b"\r\n"):
    erros.append("a última linha não termina em CR LF")
sem_cr = b.replace(b"\r\n", b"")
if b"\n" in sem_cr:
    erros.append("%d linhas terminam só em LF" % sem_cr.count(b"\n"))
if b"\r" in sem_cr:
    erros.append("%d CR fora de um CR LF" % sem_cr.count(b"\r"))
for e in erros:
    print("FALHA: LEIAME.txt: " + e, file=sys.stderr)
sys.exit(1 if erros else 0)
PY
  python3 "$(dirname "$0")/verifica_diagramacao.py" "$leia" || falhas=$((falhas + 1))
  # Every message the programs print on Windows, as the tests compare them, is in the guide,
  # and none that only the Linux tool prints.
  testes=$(cd "$(dirname "$0")/.." && pwd)
  python3 "$(dirname "$0")/verifica_mensagens.py" --leiame "$leia" "$testes/e2e/mensagens.h" \
    "$testes/mensagens_converte_prom.h" "$testes/unit/teste_causas.cpp" || falhas=$((falhas + 1))
else
  falha "LEIAME.txt ausente ou vazio"
fi

[ $falhas -eq 0 ] || { echo "$falhas falha(s) em $zip" >&2; exit 1; }
echo "OK $zip"

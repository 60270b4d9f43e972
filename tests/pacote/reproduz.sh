#!/usr/bin/env bash
# Builds the repository's current commit twice, each time from a fresh clone in a folder of
# its own, one after the other and with another time zone and umask, and checks that the
# two builds give the same bytes: carrega_fpga.exe, converte_prom.exe, the ZIP and its
# .sha256 of both Windows builds, and the Linux package (.deb and .tar.gz, each with its
# .sha256) of the native build. Also checks that no folder of either build is named in what
# ships and that the entries of the ZIPs and of the Linux packages carry the commit's time.
#   reproduz.sh REPOSITORIO PASTA_TEMPORARIA
set -uo pipefail

repo=${1:?uso: reproduz.sh REPOSITORIO PASTA_TEMPORARIA}
raiz=${2:?uso: reproduz.sh REPOSITORIO PASTA_TEMPORARIA}
nucleos=$(nproc)
falhas=0
falha() { echo "FALHA: $*" >&2; falhas=$((falhas + 1)); }

commit=$(git -C "$repo" rev-parse HEAD) || { echo "FALHA: $repo não é um repositório git" >&2; exit 1; }
epoca=$(git -C "$repo" log -1 --format=%ct "$commit")
versao=$(sed -n 's/^project(carrega_fpga VERSION \([0-9.]*\).*/\1/p' "$repo/CMakeLists.txt")
[ -n "$versao" ] || { echo "FALHA: versão não encontrada em $repo/CMakeLists.txt" >&2; exit 1; }
rm -rf "$raiz" && mkdir -p "$raiz" || exit 1
unset SOURCE_DATE_EPOCH  # the time must come from the commit

# Folders of different names and depths, so that a path that slips into a file shows.
fontes=("$raiz/um/fonte" "$raiz/segunda/pasta/mais/funda/carrega_fpga")
ambientes=("TZ=UTC" "TZ=America/Sao_Paulo")
mascaras=(022 077)
for i in 0 1; do
  f=${fontes[$i]}
  echo "== compilação $((i + 1)) de $commit (o que não foi commitado fica de fora) em $f"
  git clone -q --shared --no-checkout "$repo" "$f" && git -C "$f" checkout -q --detach "$commit" ||
    { echo "FALHA: não foi possível clonar $repo" >&2; exit 1; }
  for arq in win64 win32 native; do
    if ! (cd "$f" && umask "${mascaras[$i]}" && export "${ambientes[$i]}" &&
      cmake --preset "$arq" >"$raiz/cmake_${i}_$arq.log" 2>&1 &&
      cmake --build --preset "$arq" -j "$nucleos" --target package >>"$raiz/cmake_${i}_$arq.log" 2>&1); then
      tail -30 "$raiz/cmake_${i}_$arq.log" >&2
      echo "FALHA: compilação $((i + 1)) $arq" >&2
      exit 1
    fi
  done
done

# compara PRESET NOME...: each file NAME of build/PRESET is there and the same in both builds.
compara() {
  local arq=$1 nome a b
  shift
  a=${fontes[0]}/build/$arq
  b=${fontes[1]}/build/$arq
  for nome in "$@"; do
    if [ ! -s "$a/$nome" ] || [ ! -s "$b/$nome" ]; then
      falha "$arq/$nome ausente ou vazio"
    elif cmp -s "$a/$nome" "$b/$nome"; then
      echo "igual $arq/$nome $(sha256sum <"$a/$nome" | cut -c1-64)"
    else
      falha "$arq/$nome difere entre as compilações ($(cmp "$a/$nome" "$b/$nome" | head -1))"
    fi
  done
}

for arq in win64 win32; do
  a=${fontes[0]}/build/$arq
  zip=carrega_fpga-$versao-$arq.zip
  compara "$arq" carrega_fpga.exe converte_prom.exe "$zip" "$zip.sha256"
  # The checksum file is that of the final ZIP, in the form sha256sum -c reads.
  (cd "$a" && sha256sum --quiet -c "$zip.sha256") || falha "$arq/$zip.sha256 não confere com o ZIP"

  # No folder of the builds in the programs, built or as packed.
  dentro=$raiz/dentro_$arq
  mkdir -p "$dentro" && unzip -q -o "$a/$zip" -d "$dentro" || falha "unzip de $arq/$zip"
  for exe in "$a/carrega_fpga.exe" "$a/converte_prom.exe" "$dentro"/*; do
    for f in "${fontes[@]}"; do
      LC_ALL=C grep -q -a -F "$f" "$exe" && falha "$exe cita a pasta $f"
    done
    LC_ALL=C grep -q -a -F "$raiz" "$exe" && falha "$exe cita a pasta $raiz"
  done

  # Every entry has the commit's time (a ZIP keeps it in 2-second steps, in UTC here).
  python3 - "$a/$zip" "$epoca" <<'PY' || falhas=$((falhas + 1))
import sys, time, zipfile
zip, epoca = sys.argv[1], int(sys.argv[2])
t = time.gmtime(epoca - epoca % 2)
esperado = (t.tm_year, t.tm_mon, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec)
erros = 0
with zipfile.ZipFile(zip) as z:
    nomes = [i.filename for i in z.infolist()]
    if nomes != sorted(nomes):
        print("FALHA: %s: entradas fora de ordem: %s" % (zip, nomes), file=sys.stderr)
        erros += 1
    for i in z.infolist():
        if i.date_time != esperado:
            print("FALHA: %s: %s tem a hora %s, e o commit %s" % (zip, i.filename, i.date_time, esperado),
                  file=sys.stderr)
            erros += 1
sys.exit(1 if erros else 0)
PY
done

# The Linux package: the same bytes, its checksums those of the final files, no folder of the
# builds in what it holds, and every entry owned by root with the commit's time.
arquitetura=$(dpkg --print-architecture)
a=${fontes[0]}/build/native
deb=converte-prom_${versao}_$arquitetura.deb
tgz=converte-prom-$versao-linux-$arquitetura.tar.gz
compara native "$deb" "$deb.sha256" "$tgz" "$tgz.sha256"
(cd "$a" && sha256sum --quiet -c "$deb.sha256" "$tgz.sha256") || falha "native: um .sha256 não confere com o pacote"
dentro=$raiz/dentro_native
mkdir -p "$dentro" && dpkg-deb -x "$a/$deb" "$dentro" || falha "dpkg-deb -x de $deb"
while IFS= read -r -d '' arquivo; do
  texto=$raiz/texto
  case $arquivo in *.gz) zcat "$arquivo" >"$texto" ;; *) cp "$arquivo" "$texto" ;; esac
  for f in "${fontes[@]}" "$raiz"; do
    LC_ALL=C grep -q -a -F "$f" "$texto" && falha "$arquivo cita a pasta $f"
  done
done < <(find "$dentro" -type f -print0)
python3 - "$a/$deb" "$a/$tgz" "$epoca" <<'PY' || falhas=$((falhas + 1))
import io, subprocess, sys, tarfile
deb, tgz, epoca = sys.argv[1], sys.argv[2], int(sys.argv[3])
dados = subprocess.run(["dpkg-deb", "--fsys-tarfile", deb], capture_output=True, check=True).stdout
erros = 0
for nome, arquivo in ((deb, tarfile.open(fileobj=io.BytesIO(dados))), (tgz, tarfile.open(tgz))):
    with arquivo:
        for entrada in arquivo.getmembers():
            if entrada.mtime != epoca or entrada.uid != 0 or entrada.gid != 0:
                print("FALHA: %s: %s tem a hora %d e o dono %d:%d, e o commit %d (root)"
                      % (nome, entrada.name, entrada.mtime, entrada.uid, entrada.gid, epoca), file=sys.stderr)
                erros += 1
sys.exit(1 if erros else 0)
PY

[ $falhas -eq 0 ] || { echo "$falhas falha(s)" >&2; exit 1; }
rm -rf "$raiz"
echo "OK: as duas compilações de $commit dão os mesmos bytes (ZIPs e pacote para Linux)"

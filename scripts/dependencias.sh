#!/usr/bin/env bash
# Installs what the build, the tests and the demo need on Debian, when missing (fonts-wine
# only for its vgasys.fon, which tests/e2e/wine.sh copies into each Wine prefix; locales for
# the sources of the one locale that tests/e2e/ambiente.sh makes; dpkg-dev for the
# dpkg-shlibdeps of the Linux package, man-db and lintian for its checks;
# strace for the failed calls of tests/falhas).
# As root it uses apt-get; otherwise it prints the exact command and fails.
set -euo pipefail

pacotes=(cmake g++ make libgtest-dev g++-mingw-w64-x86-64-posix g++-mingw-w64-i686-posix
         strip-nondeterminism binutils-mingw-w64 wine64 wine32 fonts-wine xvfb xdotool libxfixes3
         imagemagick python3 xxd unzip time clang libclang-rt-14-dev locales dpkg-dev man-db
         lintian strace)

falta=()
for p in "${pacotes[@]}"; do
  arch=""
  [ "$p" = wine32 ] && arch=":i386"
  if ! dpkg-query -W -f='${Status}' "$p$arch" 2>/dev/null | grep -q 'install ok installed'; then
    falta+=("$p$arch")
  fi
done

[ ${#falta[@]} -eq 0 ] && exit 0

precisa_i386=0
for p in "${falta[@]}"; do [ "$p" = "wine32:i386" ] && precisa_i386=1; done

if [ "$(id -u)" -ne 0 ]; then
  echo "Faltam pacotes. Instale-os como root com:" >&2
  [ $precisa_i386 -eq 1 ] && echo "  dpkg --add-architecture i386 && apt-get update" >&2
  echo "  apt-get install -y ${falta[*]}" >&2
  exit 1
fi

export DEBIAN_FRONTEND=noninteractive
if [ $precisa_i386 -eq 1 ] && ! dpkg --print-foreign-architectures | grep -qx i386; then
  dpkg --add-architecture i386
fi
apt-get update -qq
apt-get install -y -qq --no-install-recommends "${falta[@]}"

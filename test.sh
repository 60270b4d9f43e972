#!/usr/bin/env bash
# Runs every test: installs what is missing, builds the native core with its unit tests,
# both Windows builds, then runs everything through CTest (unit tests, the end-to-end
# cases under Wine on Xvfb for the 64-bit and the 32-bit program, the demo tour).
set -euo pipefail
cd "$(dirname "$0")"

scripts/dependencias.sh

nucleos=$(nproc)
for preset in win64 win32; do
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j "$nucleos"
done
cmake --preset native -DE2E=ON >/dev/null
cmake --build --preset native -j "$nucleos"
# The portable core again under the sanitizers, and its fuzz targets (clang).
for preset in native-asan fuzz; do
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j "$nucleos"
done

echo "== testes unitários sob AddressSanitizer e UBSan =="
ctest --preset native-asan -j "$nucleos"
echo "== rodadas curtas de fuzzing =="
ctest --preset fuzz -j "$nucleos"
echo "== testes unitários, casos de ponta a ponta no Wine (64 e 32 bits), demonstração, pacotes =="
ctest --preset native -j "$nucleos"

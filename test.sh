#!/usr/bin/env bash
# Runs every test: installs what is missing, builds both Windows builds and their ZIPs, the
# native core and its Linux package, then runs through CTest the unit tests under AddressSanitizer and UBSan,
# short fuzz runs, and the native suite: the unit tests, the end-to-end cases under Wine on
# Xvfb for the 64-bit and the 32-bit program, the demo tour, the packages, the import tables
# and the failed calls of converte_prom (tests/falhas). On exit, after a failure too, it
# lists the tests that were skipped and why.
set -euo pipefail
cd "$(dirname "$0")"

# Each run leaves a JUnit file in its build folder; those of an earlier run must not count.
juntas=(build/native-asan/junit.xml build/fuzz/junit.xml build/native/junit.xml)
rm -f "${juntas[@]}"
trap 'if command -v python3 >/dev/null; then python3 scripts/pulados.py "${juntas[@]}" || true; fi' EXIT

scripts/dependencias.sh

nucleos=$(nproc)
# Everything that CTest's rows use is built here, the packages too (the ZIPs of the lab PCs,
# the Linux package), which the package's tests read as a user gets them: no test builds but
# the one of reproducible builds.
for preset in win64 win32; do
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j "$nucleos"
  cmake --build --preset "$preset" -j "$nucleos" --target package
done
cmake --preset native -DE2E=ON >/dev/null
cmake --build --preset native -j "$nucleos"
cmake --build --preset native -j "$nucleos" --target package
# The portable core again under the sanitizers, and its fuzz targets (clang).
for preset in native-asan fuzz; do
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j "$nucleos"
done

echo "== testes unitários sob AddressSanitizer e UBSan =="
ctest --preset native-asan -j "$nucleos" --output-junit junit.xml
echo "== rodadas curtas de fuzzing =="
ctest --preset fuzz -j "$nucleos" --output-junit junit.xml
echo "== testes unitários, casos de ponta a ponta no Wine (64 e 32 bits), demonstração, pacotes, falhas =="
ctest --preset native -j "$nucleos" --output-junit junit.xml

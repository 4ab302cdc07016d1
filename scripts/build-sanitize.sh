#!/usr/bin/env bash
# Configures and builds the sanitizer tree (build-sanitize/): clang with
# AddressSanitizer and UBSan, the unit tests and the fuzz targets with their
# corpora. Arguments name the targets to build; none builds them all.
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
build="${QUIVERLANE_SANITIZE_BUILD_DIR:-$top/build-sanitize}"
CC=clang CXX=clang++ cmake -S "$top" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DQUIVERLANE_SANITIZE=ON -DQUIVERLANE_FUZZ=ON >/dev/null
targets=()
for target in "$@"; do targets+=(--target "$target"); done
cmake --build "$build" -j"$(nproc)" "${targets[@]}"

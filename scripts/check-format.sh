#!/usr/bin/env bash
# Fails when a C++ source differs from what .clang-format asks for.
set -euo pipefail
cd "$(dirname "$0")/.."
mapfile -t sources < <(find src include tests tools bench fuzz -name '*.cpp' -o -name '*.hpp' 2>/dev/null)
clang-format --dry-run --Werror "${sources[@]}"

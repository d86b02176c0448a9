#!/usr/bin/env bash
# Rewrites the expected files (expected/) of the end-to-end cases of
# tests/e2e/cases/ from the current program. Read every changed file by hand
# (git diff) before committing it: a golden file proves only what was checked.
# Usage: tools/regenerate_e2e_cases.sh [build directory] [case name...]
set -euo pipefail

racine="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$racine/build}"
shift || true

cmake -S "$racine" -B "$build" -DBRUMEX_TESTS=ON >/dev/null
cmake --build "$build" -j "$(nproc)" --target brumex cases_test

filtre="Cas/Cases.*"
if [ $# -gt 0 ]; then
  filtre=""
  for cas in "$@"; do filtre="${filtre:+$filtre:}Cas/Cases.*/$cas"; done
fi
BRUMEX_REGENERE_CAS=1 TZ=Europe/Paris "$build/tests/cases_test" --gtest_filter="$filtre"
git -C "$racine" status --short -- tests/e2e/cases

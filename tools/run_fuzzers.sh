#!/usr/bin/env bash
# Builds the libFuzzer targets and runs each one for a bounded time
# (BRUMEX_FUZZ_SECONDS, 30 by default) from its seed corpus, after replaying
# the regression inputs kept under tests/fuzz/regressions/<target>/.
# Fails on any crash, leak, hang or sanitizer report.
set -euo pipefail
racine=$(cd "$(dirname "$0")/.." && pwd)
secondes=${BRUMEX_FUZZ_SECONDS:-30}
shared="$racine/../shared"
cd "$racine"

cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$(nproc)"

travail=$(mktemp -d /tmp/brumex-fuzz-XXXXXX)
trap 'rm -rf "$travail"' EXIT

# Seeds of the project's own, written afresh; the real month files are read
# from shared/ and only copied into the scratch corpus.
mkdir -p "$travail/seeds/fuzz_wlk" "$travail/seeds/fuzz_config" "$travail/seeds/fuzz_parameter_names" \
         "$travail/seeds/fuzz_options" "$travail/seeds/fuzz_ftp_script"
cp examples/2017-10.wlk "$travail/seeds/fuzz_wlk/"
for f in "$shared"/archives/*.wlk; do [ -f "$f" ] && cp "$f" "$travail/seeds/fuzz_wlk/"; done
cp examples/conf/Brumex.conf "$travail/seeds/fuzz_config/"
cp tests/fuzz/seeds/nom_des_parametres.conf "$travail/seeds/fuzz_parameter_names/"
printf -- '-to\0sql\0-export\0resume123\0-d1\0201710\0-id\0st1\0-Tunit\0F10\0-confirm\0non' \
  > "$travail/seeds/fuzz_options/typique"
printf -- '-v' > "$travail/seeds/fuzz_options/version"
printf 'open 127.0.0.1 2121\nstation\nsecret\nprompt off\nbinary\ncd meteo\nput ./2017-10_wdata.csv\nquit\n' \
  > "$travail/seeds/fuzz_ftp_script/script"

statut=0
for cible in fuzz_wlk fuzz_config fuzz_parameter_names fuzz_options fuzz_ftp_script; do
  binaire="build-fuzz/fuzz/$cible"
  [ -x "$binaire" ] || { echo "missing fuzz target $cible"; statut=1; continue; }
  regressions="tests/fuzz/regressions/$cible"
  if [ -d "$regressions" ] && [ -n "$(ls -A "$regressions")" ]; then
    echo "== $cible: regression inputs"
    "$binaire" -runs=0 "$regressions"/* || statut=1
  fi
  corpus="$travail/corpus/$cible"
  mkdir -p "$corpus"
  echo "== $cible: ${secondes}s"
  if ! "$binaire" -max_total_time="$secondes" -timeout=10 -rss_limit_mb=2048 -print_final_stats=0 \
       -artifact_prefix="$travail/" "$corpus" "$travail/seeds/$cible" >"$travail/$cible.log" 2>&1; then
    tail -n 40 "$travail/$cible.log"
    mkdir -p "$regressions"
    cp "$travail"/crash-* "$travail"/leak-* "$travail"/timeout-* "$regressions/" 2>/dev/null || true
    echo "$cible failed: inputs kept under $regressions"
    statut=1
  else
    tail -n 2 "$travail/$cible.log"
  fi
done
exit $statut

#!/usr/bin/env bash
# Builds the libFuzzer targets and runs each one for a bounded time
# (BRUMEX_FUZZ_SECONDS, 30 by default) from its seed corpus, after replaying
# the regression inputs kept under tests/fuzz/regressions/<target>/.
# Fails on any crash, leak, hang or sanitizer report.
# BRUMEX_FUZZ_BUILD chooses the build directory (build-fuzz by default).
# BRUMEX_REAL_ARCHIVES names the folder of the real month files added to the
# archive seeds (../shared/archives beside the project by default; a relative
# path is taken from the project root); without it the run goes on without
# them.
# BRUMEX_FUZZ_JOBS=N makes it a campaign: every run goes at once, each on N
# libFuzzer worker processes (-fork=N), and each prints the CPU time its
# processes used, so that a long campaign's CPU-hours are measured, not
# guessed from the wall clock.
set -euo pipefail
racine=$(cd "$(dirname "$0")/.." && pwd)
secondes=${BRUMEX_FUZZ_SECONDS:-30}
travailleurs=${BRUMEX_FUZZ_JOBS:-0}
archives_reelles=${BRUMEX_REAL_ARCHIVES:-../shared/archives}
case $archives_reelles in /*) ;; *) archives_reelles="$racine/$archives_reelles" ;; esac
cd "$racine"
construction=${BRUMEX_FUZZ_BUILD:-build-fuzz}

cmake --preset fuzz -B "$construction" >/dev/null
cmake --build "$construction" -j "$(nproc)"

travail=$(mktemp -d /tmp/brumex-fuzz-XXXXXX)
trap 'rm -rf "$travail"' EXIT
# The targets' own scratch files (the archive target writes sheets) stay in here.
export TMPDIR="$travail"

# Seeds of the project's own, written afresh; the real month files are only
# copied into the scratch corpus.
mkdir -p "$travail/seeds/fuzz_wlk" "$travail/seeds/fuzz_config" "$travail/seeds/fuzz_parameter_names" \
         "$travail/seeds/fuzz_options" "$travail/seeds/fuzz_ftp_script"
cp examples/2017-10.wlk "$travail/seeds/fuzz_wlk/"
"$construction/fuzz/fuzz_seeds" "$travail/seeds/fuzz_wlk"
if [ -d "$archives_reelles" ]; then
  for f in "$archives_reelles"/*.wlk; do [ -f "$f" ] && cp "$f" "$travail/seeds/fuzz_wlk/"; done
else
  echo "archives reelles absentes: $archives_reelles (graines du projet seules)"
fi
cp examples/conf/Brumex.conf "$travail/seeds/fuzz_config/"
cp tests/fuzz/seeds/nom_des_parametres.conf "$travail/seeds/fuzz_parameter_names/"
printf -- '-to\0sql\0-export\0resume123\0-d1\0201710\0-id\0st1\0-Tunit\0F10\0-confirm\0non' \
  > "$travail/seeds/fuzz_options/typique"
printf -- '-v' > "$travail/seeds/fuzz_options/version"
printf 'open 127.0.0.1 2121\nstation\nsecret\nprompt off\nbinary\ncd meteo\nput ./2017-10_wdata.csv\nquit\n' \
  > "$travail/seeds/fuzz_ftp_script/script"

# Small month files only, for the second half of the archive run: the real
# months take a second each, these a few milliseconds.
mkdir -p "$travail/seeds/fuzz_wlk_court"
"$construction/fuzz/fuzz_seeds" "$travail/seeds/fuzz_wlk_court"

# The whole month's conversion: the project's seeds, and the real months
# pointed at where they are (links, never copies), with room for a month of
# 1-minute records (3.9 MB); then the small seeds alone.
mkdir -p "$travail/seeds/fuzz_month" "$travail/seeds/fuzz_month_court"
cp examples/2017-10.wlk "$travail/seeds/fuzz_month/"
"$construction/fuzz/fuzz_seeds" "$travail/seeds/fuzz_month"
"$construction/fuzz/fuzz_seeds" "$travail/seeds/fuzz_month_court"
if [ -d "$archives_reelles" ]; then
  for f in "$archives_reelles"/*.wlk; do [ -f "$f" ] && ln -s "$f" "$travail/seeds/fuzz_month/reel-$(basename "$f")"; done
fi

# One bounded run: target, name of the run, seconds, extra libFuzzer flags.
# Crash, leak, timeout and out-of-memory inputs go to the target's regressions.
statut=0
lance() {
  local cible=$1 nom=$2 duree=$3
  shift 3
  if [ "$travailleurs" -gt 0 ]; then
    lanceUneFois "$cible" "$nom" "$duree" -fork="$travailleurs" -ignore_crashes=0 "$@" &
  else
    lanceUneFois "$cible" "$nom" "$duree" "$@"
  fi
}
lanceUneFois() {
  local cible=$1 nom=$2 duree=$3
  shift 3
  local binaire="$construction/fuzz/$cible" regressions="tests/fuzz/regressions/$cible"
  local artefacts="$travail/artefacts/$nom" corpus="$travail/corpus/$nom"
  mkdir -p "$artefacts" "$corpus"
  echo "== $nom: ${duree}s"
  # GNU time counts the CPU of the target and of every worker it waited for.
  if ! /usr/bin/time -f "$nom: %U s user, %S s system, %e s elapsed" -o "$travail/$nom.cpu" \
       "$binaire" -max_total_time="$duree" -timeout=10 -rss_limit_mb=2048 -print_final_stats=0 \
       -artifact_prefix="$artefacts/" "$@" "$corpus" "$travail/seeds/$nom" >"$travail/$nom.log" 2>&1; then
    tail -n 40 "$travail/$nom.log"
    mkdir -p "$regressions"
    cp "$artefacts"/* "$regressions/" 2>/dev/null || true
    echo "$nom failed: inputs kept under $regressions"
    echo 1 > "$travail/$nom.echec"
  else
    tail -n 1 "$travail/$nom.log"
  fi
  cat "$travail/$nom.cpu"
}

for cible in fuzz_wlk fuzz_month fuzz_config fuzz_parameter_names fuzz_options fuzz_ftp_script; do
  binaire="$construction/fuzz/$cible"
  [ -x "$binaire" ] || { echo "missing fuzz target $cible"; statut=1; continue; }
  regressions="tests/fuzz/regressions/$cible"
  if [ -d "$regressions" ] && [ -n "$(ls -A "$regressions")" ]; then
    echo "== $cible: regression inputs"
    if ! "$binaire" -runs=1 "$regressions"/* >"$travail/$cible-regressions.log" 2>&1; then
      tail -n 40 "$travail/$cible-regressions.log"
      statut=1
    fi
  fi
  if [ "$cible" = fuzz_wlk ]; then
    lance fuzz_wlk fuzz_wlk $(( (secondes + 1) / 2 ))
    lance fuzz_wlk fuzz_wlk_court $(( secondes / 2 > 0 ? secondes / 2 : 1 )) -max_len=16384
  elif [ "$cible" = fuzz_month ]; then
    lance fuzz_month fuzz_month $(( (secondes + 1) / 2 )) -max_len=4194304
    lance fuzz_month fuzz_month_court $(( secondes / 2 > 0 ? secondes / 2 : 1 )) -max_len=16384
  else
    lance "$cible" "$cible" "$secondes"
  fi
done
wait
ls "$travail"/*.echec >/dev/null 2>&1 && statut=1
if [ "$travailleurs" -gt 0 ]; then
  cat "$travail"/*.cpu | awk '{ cpu += $2 + $5 } END { printf "campagne: %.2f heures CPU\n", cpu / 3600 }'
fi
exit $statut

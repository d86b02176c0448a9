#!/usr/bin/env bash
# Times the plausibility checks on a year of 1-minute months (525600
# records), one run of the year each (-d1 201701 -d2 201712) into an emptied
# result folder, the fastest of `repetitions` (default 10), the variants
# taken in turn in each round: the quality report (-export qualite), ALL CSV
# with the default action (qc.action=signaler: no check is computed), ALL
# CSV with qc.action=manquant (every record checked, the failing values
# written as missing), and, when a second build is given, ALL CSV with that
# build (one without the checks: what "signaler" must cost nothing against).
#   bench/quality_year.sh [build directory] [repetitions] [build without the checks]
# Default build directory: the "bench" preset's (built first).
set -euo pipefail
racine=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-}
repetitions=${2:-10}
avant=${3:-}
if [[ -z "$build" ]]; then
  build="$racine/build-bench"
  (cd "$racine" && cmake --preset bench >/dev/null && cmake --build --preset bench -j 6 >/dev/null)
fi
build=$(cd "$build" && pwd)
[[ -n "$avant" ]] && avant=$(cd "$avant" && pwd)
travail=$(mktemp -d)
trap 'rm -rf "$travail"' EXIT
mkdir -p "$travail/conf" "$travail/log" "$travail/tmp" "$travail/wlk" "$travail/resultats"
cp "$racine/examples/conf/Brumex.conf" "$travail/conf/Brumex.conf"
printf '\nrepertoire.wlk=wlk\nrepertoire.destination=resultats\n' >> "$travail/conf/Brumex.conf"
cp "$travail/conf/Brumex.conf" "$travail/conf/Manquant.conf"
printf 'qc.action=manquant\n' >> "$travail/conf/Manquant.conf"
"$build/brumex_bench_months" "$travail/wlk" 2017 1 12 >/dev/null
cd "$travail"
declare -A meilleur
une() {  # name, program, arguments...
  local nom=$1 programme=$2 debut fin ms
  shift 2
  rm -rf resultats/*
  debut=$(date +%s%N)
  "$programme" "$@" -d1 201701 -d2 201712 -confirm non >/dev/null 2>&1
  fin=$(date +%s%N)
  ms=$(( (fin - debut) / 1000000 ))
  if [[ -z "${meilleur[$nom]:-}" ]] || (( ms < meilleur[$nom] )); then meilleur[$nom]=$ms; fi
}
noms=(qualite all all_manquant)
[[ -n "$avant" ]] && noms+=(all_sans_controles)
for _ in $(seq "$repetitions"); do
  une qualite "$build/brumex" -export qualite
  une all "$build/brumex" -export all
  une all_manquant "$build/brumex" -export all -conf Manquant.conf
  [[ -n "$avant" ]] && une all_sans_controles "$avant/brumex" -export all
done
for nom in "${noms[@]}"; do printf '%-20s %5s ms\n' "$nom" "${meilleur[$nom]}"; done
printf 'coeurs donnes a la fois : %s\n' "$("$build/brumex_bench_cores" 2>/dev/null | tail -1 || echo '?')"

#!/usr/bin/env bash
# Times the climatological summaries of a year of 1-minute months (525600
# records) against the ALL export of the same year: one run of the year each
# (-d1 201701 -d2 201712), the fastest of `repetitions` (default 10), into an
# emptied result folder, with the default pool and with -parallele 1.
#   bench/climato_year.sh [build directory] [repetitions]
# Default build directory: the "bench" preset's (built first).
set -euo pipefail
racine=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-}
repetitions=${2:-10}
if [[ -z "$build" ]]; then
  build="$racine/build-bench"
  (cd "$racine" && cmake --preset bench >/dev/null && cmake --build --preset bench -j "$(nproc)" >/dev/null)
fi
build=$(cd "$build" && pwd)
travail=$(mktemp -d)
trap 'rm -rf "$travail"' EXIT
mkdir -p "$travail/conf" "$travail/log" "$travail/tmp" "$travail/wlk" "$travail/resultats"
cp "$racine/examples/conf/Brumex.conf" "$travail/conf/Brumex.conf"
printf '\nrepertoire.wlk=wlk\nrepertoire.destination=resultats\n' >> "$travail/conf/Brumex.conf"
"$build/brumex_bench_months" "$travail/wlk" 2017 1 12 >/dev/null
cd "$travail"
meilleur() {
  local meilleur_ms=999999 debut fin ms
  for _ in $(seq "$repetitions"); do
    rm -rf resultats/*
    debut=$(date +%s%N)
    "$build/brumex" "$@" -d1 201701 -d2 201712 -confirm non >/dev/null 2>&1
    fin=$(date +%s%N)
    ms=$(( (fin - debut) / 1000000 ))
    (( ms < meilleur_ms )) && meilleur_ms=$ms
  done
  echo "$meilleur_ms"
}
for parallele in "" "-parallele 1"; do
  for type in all climato climatoAnnuel noaa; do
    # shellcheck disable=SC2086
    printf '%-14s %-13s %5s ms\n' "$type" "${parallele:-pool}" "$(meilleur -export "$type" $parallele)"
  done
done
printf 'coeurs donnes a la fois : %s\n' "$("$build/brumex_bench_cores" 2>/dev/null | tail -1 || echo '?')"

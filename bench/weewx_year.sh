#!/usr/bin/env bash
# A year of 1-minute months (525,600 records) into a new weewx database in
# one run (-to weewx -d1 201701 -d2 201712), in each of weewx's unit
# systems: the fastest of the rounds, the slowest, and the peak resident
# memory, with the machine's load before and after.
#   bench/weewx_year.sh <build directory> [rounds]
# The generated months have one clock without summer time: the station's
# zone is UTC, so that every one of the year's minutes is a record.
# The build directory holds brumex and brumex_bench_months (the bench
# preset: cmake --preset bench && cmake --build --preset bench).
set -euo pipefail
racine=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "$1" && pwd)
tours=${2:-5}

travail=$(mktemp -d)
trap 'rm -rf "$travail"' EXIT
mkdir -p "$travail/conf" "$travail/log" "$travail/wlk"
"$build/brumex_bench_months" "$travail/wlk" 2017 1 12 >/dev/null
base="$travail/conf/base.conf"
cp "$racine/examples/conf/Brumex.conf" "$base"
printf '\nrepertoire.wlk=wlk\nrepertoire.destination=.\nexport.traceAll=non\nstation.fuseau_horaire=UTC\n' >> "$base"
export TZ=Europe/Paris
cd "$travail"

# Seconds of one run into a new database, to the millisecond, and its peak
# resident memory in KiB.
mesure() {
  local debut fin
  rm -f weewx.sdb weewx.sdb-journal
  debut=$(date +%s%N)
  /usr/bin/time -f "%M" -o pic "$build/brumex" -to weewx -d1 201701 -d2 201712 -confirm non >/dev/null
  fin=$(date +%s%N)
  awk -v d="$debut" -v f="$fin" -v p="$(cat pic)" 'BEGIN { printf "%.3f %s\n", (f - d) / 1e9, p }'
}

echo "charge avant : $(cut -d' ' -f1-3 /proc/loadavg)"
for unites in METRICWX METRIC US; do
  { cat "$base"; printf 'weewx.unites=%s\n' "$unites"; } > conf/Brumex.conf
  meilleur="" pire="" pic=0
  for ((i = 0; i < tours; i++)); do
    read -r s p < <(mesure)
    if [[ -z "$meilleur" ]] || awk -v a="$s" -v b="$meilleur" 'BEGIN { exit !(a < b) }'; then meilleur=$s; fi
    if [[ -z "$pire" ]] || awk -v a="$s" -v b="$pire" 'BEGIN { exit !(a > b) }'; then pire=$s; fi
    (( p > pic )) && pic=$p
  done
  n=$(stat -c %s weewx.sdb)
  printf '%-8s  525600 enregistrements : meilleur %s s, pire %s s sur %d tours, pic %s KiB, base %s octets\n' \
    "$unites" "$meilleur" "$pire" "$tours" "$pic" "$n"
done
echo "charge apres : $(cut -d' ' -f1-3 /proc/loadavg)"

#!/usr/bin/env bash
# Times whole runs of brumex on 1-minute months (1440 records a day): one
# month as wdata CSV and as ALL in CSV, SQL and HTML, then the twelve months of
# a year one run after the other, with the peak memory of every run.
#   bench/run_months.sh [build directory]   (default: the "bench" preset's)
set -euo pipefail
racine=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-}
if [[ -z "$build" ]]; then
  build="$racine/build-bench"
  (cd "$racine" && cmake --preset bench >/dev/null && cmake --build --preset bench -j "$(nproc)" >/dev/null)
fi

travail=$(mktemp -d)
trap 'rm -rf "$travail"' EXIT
mkdir -p "$travail/conf" "$travail/log" "$travail/tmp" "$travail/wlk" "$travail/resultats"
cp "$racine/examples/conf/Brumex.conf" "$travail/conf/Brumex.conf"
printf '\nrepertoire.wlk=wlk\nrepertoire.destination=resultats\n' >> "$travail/conf/Brumex.conf"
"$build/brumex_bench_months" "$travail/wlk" 2017 1 12

export TZ=Europe/Paris
cd "$travail"

# One run: prints "<seconds> <peak KiB>" (wall clock to the millisecond,
# peak resident memory from /usr/bin/time).
mesure() {
  local debut fin
  debut=$(date +%s%N)
  /usr/bin/time -f "%M" -o "$travail/pic" "$build/brumex" "$@" -confirm non >/dev/null
  fin=$(date +%s%N)
  awk -v d="$debut" -v f="$fin" -v p="$(cat "$travail/pic")" 'BEGIN { printf "%.3f %s\n", (f - d) / 1e9, p }'
}

echo "One 1-minute month (October 2017, 31 x 1440 records):"
printf '  %-16s %8s %10s %14s\n' run seconds peak_KiB records/s
for cas in "wdata csv" "all csv" "all sql" "all html"; do
  read -r kind format <<<"$cas"
  read -r secondes pic < <(mesure -to "$format" -export "$kind" -d1 201710)
  debit=$(awk -v s="$secondes" 'BEGIN { if (s > 0) printf "%.0f", 44640 / s; else print "-" }')
  printf '  %-16s %8s %10s %14s\n' "$kind $format" "$secondes" "$pic" "$debit"
done

echo "A year of 1-minute months as ALL CSV, one run after the other:"
total=0
pic_max=0
for mois in 01 02 03 04 05 06 07 08 09 10 11 12; do
  read -r secondes pic < <(mesure -to csv -export all -d1 2017$mois)
  total=$(awk -v a="$total" -v b="$secondes" 'BEGIN { printf "%.3f", a + b }')
  (( pic > pic_max )) && pic_max=$pic
  printf '  after %s: %6s s in total, peak %s KiB\n' "$mois" "$total" "$pic"
done
echo "  12 months: $total s, largest peak $pic_max KiB"

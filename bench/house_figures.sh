#!/usr/bin/env bash
# The figures of the year in one run, for two builds side by side in the same
# rounds (each round runs every case with one build, then the other):
#   - 36 one-minute months (2015-2017) as ALL CSV in one run, default pool;
#   - a year (2017) as ALL CSV with -parallele 1, against twelve one-month runs;
#   - the peak resident memory (GNU time's maximum resident set size) of the
#     year and of the 36 months, with -parallele 1 and with the default pool;
#   - one month (2017-10) as ALL CSV.
# Each time is the fastest of the rounds, each peak the largest.
#   bench/house_figures.sh <build before> <build after> [rounds]
set -euo pipefail
racine=$(cd "$(dirname "$0")/.." && pwd)
[ $# -ge 2 ] || { echo "usage : $0 <build avant> <build apres> [tours]" >&2; exit 2; }
avant=$(cd "$1" && pwd)
apres=$(cd "$2" && pwd)
tours=${3:-5}

travail=$(mktemp -d)
trap 'rm -rf "$travail"' EXIT
mkdir -p "$travail/conf" "$travail/log" "$travail/tmp" "$travail/wlk" "$travail/resultats"
cp "$racine/examples/conf/Brumex.conf" "$travail/conf/Brumex.conf"
printf '\nrepertoire.wlk=wlk\nrepertoire.destination=resultats\n' >> "$travail/conf/Brumex.conf"
for annee in 2015 2016 2017; do "$apres/brumex_bench_months" "$travail/wlk" "$annee" 1 12 >/dev/null; done
export TZ=Europe/Paris
cd "$travail"

# "<seconds> <peak KiB>" of one run.
mesure() {
  local build=$1 debut fin
  shift
  debut=$(date +%s%N)
  /usr/bin/time -f "%M" -o "$travail/pic" "$build/brumex" "$@" -confirm non >/dev/null
  fin=$(date +%s%N)
  awk -v d="$debut" -v f="$fin" -v p="$(cat "$travail/pic")" 'BEGIN { printf "%.3f %s\n", (f - d) / 1e9, p }'
}

# The twelve months of 2017 as twelve runs: "<seconds> <largest peak KiB>".
douze() {
  local build=$1 total=0 pic=0 s p
  for m in 01 02 03 04 05 06 07 08 09 10 11 12; do
    read -r s p < <(mesure "$build" -to csv -export all -d1 2017$m)
    total=$(awk -v a="$total" -v b="$s" 'BEGIN { printf "%.3f", a + b }')
    (( p > pic )) && pic=$p
  done
  echo "$total $pic"
}

declare -A temps pics
garde() {  # case build seconds peak
  local cle="$1|$2"
  if [[ -z "${temps[$cle]:-}" ]] || awk -v a="$3" -v b="${temps[$cle]}" 'BEGIN { exit !(a < b) }'; then
    temps[$cle]=$3
  fi
  (( ${pics[$cle]:-0} < $4 )) && pics[$cle]=$4
  return 0
}

cas=("36 mois, pool" "36 mois, -parallele 1" "annee, pool" "annee, -parallele 1" "douze runs d'un mois" "un mois")
for ((t = 1; t <= tours; t++)); do
  for nom in avant apres; do
    build=${!nom}
    read -r s p < <(mesure "$build" -to csv -export all -d1 201501 -d2 201712); garde "${cas[0]}" $nom "$s" "$p"
    read -r s p < <(mesure "$build" -to csv -export all -d1 201501 -d2 201712 -parallele 1); garde "${cas[1]}" $nom "$s" "$p"
    read -r s p < <(mesure "$build" -to csv -export all -d1 201701 -d2 201712); garde "${cas[2]}" $nom "$s" "$p"
    read -r s p < <(mesure "$build" -to csv -export all -d1 201701 -d2 201712 -parallele 1); garde "${cas[3]}" $nom "$s" "$p"
    read -r s p < <(douze "$build"); garde "${cas[4]}" $nom "$s" "$p"
    read -r s p < <(mesure "$build" -to csv -export all -d1 201710); garde "${cas[5]}" $nom "$s" "$p"
  done
done

echo "fastest of $tours rounds, $(nproc) cores, load $(cut -d' ' -f1-3 /proc/loadavg)"
printf '%-24s %10s %10s %12s %12s\n' case "before s" "after s" "before KiB" "after KiB"
for c in "${cas[@]}"; do
  printf '%-24s %10s %10s %12s %12s\n' "$c" "${temps[$c|avant]}" "${temps[$c|apres]}" "${pics[$c|avant]}" "${pics[$c|apres]}"
done
for nom in avant apres; do
  echo "$nom: twelve runs / year at -parallele 1 = $(awk -v a="${temps[${cas[4]}|$nom]}" -v b="${temps[${cas[3]}|$nom]}" 'BEGIN { printf "%.2fx", a / b }')"
done

#!/usr/bin/env bash
# The database output of two builds side by side, on the same machine in the
# same minutes: the writer benchmark (bench/sqlite_bench.cpp: a year of
# 1-minute wdata rows into a new database, then again with `replace`) and
# whole runs (the twelve 1-minute months of a year as wdata, one run per
# month, into one new database, then the same year again with `replace`;
# and the year in one run, -d1 201701 -d2 201712, the same two ways).
# The builds take turns, round after round; every figure is the fastest of
# the rounds. The load average is printed before and after.
#   bench/compare_sqlite.sh <build before> <build after> [rounds]
# Each build directory needs brumex, brumex_bench_months and
# brumex_bench_sqlite (cmake -DBRUMEX_BENCH=ON -DCMAKE_BUILD_TYPE=Release).
set -euo pipefail
racine=$(cd "$(dirname "$0")/.." && pwd)
avant=$(cd "$1" && pwd)
apres=$(cd "$2" && pwd)
tours=${3:-5}

travail=$(mktemp -d)
trap 'rm -rf "$travail"' EXIT
mkdir -p "$travail/conf" "$travail/log" "$travail/wlk" "$travail/resultats"
cp "$racine/examples/conf/Brumex.conf" "$travail/conf/base.conf"
printf '\nrepertoire.wlk=wlk\nrepertoire.destination=resultats\nexport.traceAll=non\n' >> "$travail/conf/base.conf"
"$apres/brumex_bench_months" "$travail/wlk" 2017 1 12
export TZ=Europe/Paris
cd "$travail"

# Seconds of the twelve runs of one year with `insertion`, to the millisecond.
annee() {
  local build=$1 insertion=$2 debut fin mois
  { cat conf/base.conf; printf 'sql.insertion=%s\n' "$insertion"; } > conf/Brumex.conf
  debut=$(date +%s%N)
  for mois in 01 02 03 04 05 06 07 08 09 10 11 12; do
    "$build/brumex" -to sqlite -export wdata -d1 2017$mois -confirm non >/dev/null
  done
  fin=$(date +%s%N)
  awk -v d="$debut" -v f="$fin" 'BEGIN { printf "%.3f\n", (f - d) / 1e9 }'
}

# Seconds of the year in one run with `insertion`, to the millisecond.
un_run() {
  local build=$1 insertion=$2 debut fin
  { cat conf/base.conf; printf 'sql.insertion=%s\n' "$insertion"; } > conf/Brumex.conf
  debut=$(date +%s%N)
  "$build/brumex" -to sqlite -export wdata -d1 201701 -d2 201712 -confirm non >/dev/null
  fin=$(date +%s%N)
  awk -v d="$debut" -v f="$fin" 'BEGIN { printf "%.3f\n", (f - d) / 1e9 }'
}

# "<new database ms> <replace ms>" of the writer benchmark: the fastest of
# its own repetitions (aggregate rows left out).
banc() {
  "$1/brumex_bench_sqlite" --benchmark_format=csv 2>/dev/null |
    awk -F, '$1 !~ /real_time"$/ { next }
             /NouvelleBase/ && (n == "" || $3 < n) { n = $3 }
             /Replace/ && (r == "" || $3 < r) { r = $3 }
             END { printf "%.0f %.0f\n", n, r }'
}

min() { awk -v a="$1" -v b="$2" 'BEGIN { print (a == "" || b < a) ? b : a }'; }

declare -A meilleur
echo "load average before: $(cut -d' ' -f1-3 /proc/loadavg)"
for ((t = 1; t <= tours; t++)); do
  for cote in avant apres; do
    build=$avant
    [[ $cote == apres ]] && build=$apres
    read -r n r < <(banc "$build")
    meilleur[$cote.banc_n]=$(min "${meilleur[$cote.banc_n]:-}" "$n")
    meilleur[$cote.banc_r]=$(min "${meilleur[$cote.banc_r]:-}" "$r")
    rm -f resultats/brumex.sqlite
    meilleur[$cote.runs_n]=$(min "${meilleur[$cote.runs_n]:-}" "$(annee "$build" insert)")
    meilleur[$cote.runs_r]=$(min "${meilleur[$cote.runs_r]:-}" "$(annee "$build" replace)")
    rm -f resultats/brumex.sqlite
    meilleur[$cote.un_n]=$(min "${meilleur[$cote.un_n]:-}" "$(un_run "$build" insert)")
    meilleur[$cote.un_r]=$(min "${meilleur[$cote.un_r]:-}" "$(un_run "$build" replace)")
  done
done
echo "load average after: $(cut -d' ' -f1-3 /proc/loadavg)"

lignes=525600
debit() { awk -v n="$lignes" -v s="$1" 'BEGIN { printf "%.0f", n / s }'; }
printf '%-44s %10s %12s %10s %12s\n' "fastest of $tours rounds" "before s" "records/s" "after s" "records/s"
for cas in "banc_n:writer, new database" "banc_r:writer, replace" "runs_n:12 runs, new database" \
           "runs_r:12 runs, replace" "un_n:the year in one run, new database" "un_r:the year in one run, replace"; do
  cle=${cas%%:*}
  a=${meilleur[avant.$cle]} b=${meilleur[apres.$cle]}
  if [[ $cle == banc_* ]]; then
    a=$(awk -v m="$a" 'BEGIN { printf "%.3f", m / 1000 }')
    b=$(awk -v m="$b" 'BEGIN { printf "%.3f", m / 1000 }')
  fi
  printf '%-44s %10s %12s %10s %12s\n' "${cas#*:}" "$a" "$(debit "$a")" "$b" "$(debit "$b")"
done

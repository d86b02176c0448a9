#!/usr/bin/env bash
# Times whole runs of brumex on 1-minute months (1440 records a day): one
# month as wdata CSV (every record, and hourly) and as ALL in CSV, SQL and HTML, then the twelve months of
# a year as ALL CSV one run after the other, with the peak memory of every run
# (VmHWM, from /usr/bin/time), the records per second, and how the time grows
# from 1 to 12 months, then the same year in one run (-d1 201701 -d2 201712)
# with the default pool of threads and with -parallele 1, beside the cores
# the machine gives at once (brumex_bench_cores). The sample month
# (5-minute records) shows that the peak memory does not follow the number
# of records. Last, the record loop against
# a plain copy: wdata CSV runs at intervals 60 and 1 against a shell that
# copies the month file (cat) and a file of the size of the run's result (cp).
#   bench/run_months.sh [build directory] [repetitions] [copie]
# With `copie` as third argument, only that last comparison runs.
# With BRUMEX_FUSEAU set (e.g. Europe/Paris), the runs name that zone in
# station.fuseau_horaire instead of using the machine's TZ.
# Default build directory: the "bench" preset's (built first); every
# one-month figure is the fastest of `repetitions` runs (default 5). The runs
# take place in a new folder of $TMPDIR (else /tmp): set it to time them on
# another file system.
set -euo pipefail
racine=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-}
repetitions=${2:-5}
seulement_copie=${3:-}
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
if [[ -n "${BRUMEX_FUSEAU:-}" ]]; then
  printf 'station.fuseau_horaire=%s\n' "$BRUMEX_FUSEAU" >> "$travail/conf/Brumex.conf"
fi
"$build/brumex_bench_months" "$travail/wlk" 2017 1 12
cp "$racine/examples/2017-10.wlk" "$travail/wlk/2016-10.wlk"

export TZ=Europe/Paris
cd "$travail"

# One run: prints "<seconds> <peak KiB>" (wall clock to the millisecond,
# peak resident memory from /usr/bin/time). With `vider` set to a pattern,
# the results it matches are removed first, outside the timing.
vider=""
mesure() {
  local debut fin
  if [[ -n "$vider" ]]; then rm -f "$travail/resultats/"$vider; fi
  debut=$(date +%s%N)
  /usr/bin/time -f "%M" -o "$travail/pic" "$build/brumex" "$@" -confirm non >/dev/null
  fin=$(date +%s%N)
  awk -v d="$debut" -v f="$fin" -v p="$(cat "$travail/pic")" 'BEGIN { printf "%.3f %s\n", (f - d) / 1e9, p }'
}

# The fastest of the repetitions, and the largest peak.
meilleure() {
  local s p best="" pic=0
  for ((i = 0; i < repetitions; i++)); do
    read -r s p < <(mesure "$@")
    if [[ -z "$best" ]] || awk -v a="$s" -v b="$best" 'BEGIN { exit !(a < b) }'; then best=$s; fi
    (( p > pic )) && pic=$p
  done
  echo "$best $pic"
}

# The fastest of the repetitions of the year's twelve one-month runs, one
# after the other; with `vide`, each into a folder without its results.
douzeMois() {
  local r mois somme secondes pic best=""
  for ((r = 0; r < repetitions; r++)); do
    somme=0
    for mois in 01 02 03 04 05 06 07 08 09 10 11 12; do
      [[ "${1:-}" == vide ]] && vider="2017-${mois}_*"
      read -r secondes pic < <(mesure -to csv -export all -d1 2017$mois)
      somme=$(awk -v a="$somme" -v b="$secondes" 'BEGIN { printf "%.3f", a + b }')
    done
    vider=""
    if [[ -z "$best" ]] || awk -v a="$somme" -v b="$best" 'BEGIN { exit !(a < b) }'; then best=$somme; fi
  done
  echo "$best"
}

debit() { awk -v n="$1" -v s="$2" 'BEGIN { if (s > 0) printf "%.0f", n / s; else print "-" }'; }

if [[ "$seulement_copie" != copie ]]; then
  echo "One 1-minute month (October 2017, 31 x 1440 = 44640 records), fastest of $repetitions runs:"
  printf '  %-16s %8s %10s %14s\n' run seconds peak_KiB records/s
  for cas in "wdata csv 1" "wdata csv 60" "all csv 1" "all sql 1" "all html 1"; do
    read -r kind format intervalle <<<"$cas"
    read -r secondes pic < <(meilleure -to "$format" -export "$kind" -d1 201710 -intervalWdata "$intervalle")
    libelle="$kind $format"
    [[ "$kind" == wdata ]] && libelle="$libelle $intervalle"
    printf '  %-16s %8s %10s %14s\n' "$libelle" "$secondes" "$pic" "$(debit 44640 "$secondes")"
  done
  read -r secondes pic < <(meilleure -to csv -export all -d1 201610)
  printf '  %-16s %8s %10s %14s   (the 5-minute sample month, 8928 records)\n' "all csv" "$secondes" "$pic" \
    "$(debit 8928 "$secondes")"

  echo "A year of 1-minute months as ALL CSV, one run after the other:"
  printf '  %-6s %8s %8s %12s %10s %10s\n' month records seconds records/s peak_KiB total_s
  total=0
  enregistrements=0
  pic_min=0
  pic_max=0
  premier=""
  for mois in 01 02 03 04 05 06 07 08 09 10 11 12; do
    jours=$(cal "$mois" 2017 2>/dev/null | awk 'NF { d = $NF } END { print d }' || true)
    [[ "$jours" =~ ^[0-9]+$ ]] || jours=$(date -d "2017-$mois-01 +1 month -1 day" +%d)
    n=$((10#$jours * 1440))
    read -r secondes pic < <(mesure -to csv -export all -d1 2017$mois)
    total=$(awk -v a="$total" -v b="$secondes" 'BEGIN { printf "%.3f", a + b }')
    enregistrements=$((enregistrements + n))
    [[ -z "$premier" ]] && premier=$(awk -v s="$secondes" -v n="$n" 'BEGIN { printf "%.9f", s / n }')
    (( pic > pic_max )) && pic_max=$pic
    (( pic_min == 0 || pic < pic_min )) && pic_min=$pic
    printf '  %-6s %8s %8s %12s %10s %10s\n' "$mois" "$n" "$secondes" "$(debit "$n" "$secondes")" "$pic" "$total"
  done
  echo "  12 months: $enregistrements records in $total s ($(debit "$enregistrements" "$total") records/s)," \
    "$(awk -v t="$total" 'BEGIN { printf "%.3f", t / 12 }') s per month file"
  echo "  growth: 12 months took $(awk -v t="$total" -v p="$premier" -v n="$enregistrements" \
    'BEGIN { printf "%.2f", t / (p * n) }') x the time of the first month scaled to their records"
  echo "  peak memory of the runs: $pic_min to $pic_max KiB"

  # The same year in one run, against the twelve runs timed the same way:
  # the fastest of the repetitions of the whole sequence. The pool's speedup
  # cannot pass the cores the machine gives at once, measured before and
  # after (a virtual machine may give fewer than it shows).
  read -r coeurs_avant _ < <("$build/brumex_bench_cores")
  douze=$(douzeMois)
  echo "The same year as ALL CSV in one run (-d1 201701 -d2 201712), fastest of $repetitions runs:"
  printf '  %-24s %8s %10s %10s\n' run seconds peak_KiB speedup
  printf '  %-24s %8s %10s %10s\n' "twelve one-month runs" "$douze" "$pic_max" "1.00x"
  for fils in 0 1; do
    read -r secondes pic < <(meilleure -to csv -export all -d1 201701 -d2 201712 -parallele "$fils")
    libelle="-parallele $fils"
    [[ "$fils" == 0 ]] && libelle="default pool ($(nproc) cores)"
    printf '  %-24s %8s %10s %10s\n' "$libelle" "$secondes" "$pic" \
      "$(awk -v t="$douze" -v s="$secondes" 'BEGIN { if (s > 0) printf "%.2fx", t / s; else print "-" }')"
  done
  echo "  (twelve one-month runs: the fastest of $repetitions sequences; speedup: their time over the one run's)"

  # The same two, every run into a folder without the results it makes:
  # replacing a result frees the blocks of the previous one, which waits for
  # the device where the file system discards freed blocks at once (mount
  # option discard), and the months of the pool all free theirs together.
  douze_vide=$(douzeMois vide)
  vider='*'
  read -r pool_vide _ < <(meilleure -to csv -export all -d1 201701 -d2 201712)
  vider=""
  echo "  into folders without the previous results (file system mounted with" \
    "$(findmnt -no OPTIONS -T "$travail" 2>/dev/null || echo '?')):"
  printf '  %-24s %8s %10s %10s\n' "twelve one-month runs" "$douze_vide" "" "1.00x"
  printf '  %-24s %8s %10s %10s\n' "default pool" "$pool_vide" "" \
    "$(awk -v t="$douze_vide" -v s="$pool_vide" 'BEGIN { if (s > 0) printf "%.2fx", t / s; else print "-" }')"
  read -r coeurs_apres _ < <("$build/brumex_bench_cores")
  echo "  cores given at once (brumex_bench_cores: the same loop on one thread and on $(nproc)):" \
    "$coeurs_avant before, $coeurs_apres after"
fi

# The record loop against a plain copy. Both sides are timed alike, with the
# shell's own clock and no other process around them: the yardstick is a shell
# that copies the month file with cat and, with cp, a file of the size of the
# run's result (the result of a first run); the runs and the yardstick take
# turns within every repetition, so that the load of the machine falls on
# both. Fastest of the repetitions; the load average is printed with them.
chrono() {
  local debut=$EPOCHREALTIME
  "$@" >/dev/null 2>&1
  local fin=$EPOCHREALTIME
  awk -v d="$debut" -v f="$fin" 'BEGIN { printf "%.4f\n", f - d }'
}
plus_rapide() { awk -v a="$1" -v b="$2" 'BEGIN { print (b == "" || a < b) ? a : b }'; }

mkdir -p "$travail/copie"
intervalles=(60 1)
declare -A run_s copie_s modele
for intervalle in "${intervalles[@]}"; do
  "$build/brumex" -to csv -export wdata -d1 201710 -intervalWdata "$intervalle" -confirm non >/dev/null
  modele[$intervalle]="$travail/modele_$intervalle.csv"
  cp resultats/2017-10_wdata.csv "${modele[$intervalle]}"
done
charge_avant=$(cut -d' ' -f1-3 /proc/loadavg)
for ((i = 0; i < repetitions; i++)); do
  for intervalle in "${intervalles[@]}"; do
    s=$(chrono bash -c 'cat "$1" > "$2" && cp "$3" "$4"' copie wlk/2017-10.wlk copie/2017-10.wlk \
      "${modele[$intervalle]}" copie/2017-10_wdata.csv)
    copie_s[$intervalle]=$(plus_rapide "$s" "${copie_s[$intervalle]:-}")
    s=$(chrono "$build/brumex" -to csv -export wdata -d1 201710 -intervalWdata "$intervalle" -confirm non)
    run_s[$intervalle]=$(plus_rapide "$s" "${run_s[$intervalle]:-}")
  done
done
charge_apres=$(cut -d' ' -f1-3 /proc/loadavg)
echo "The record loop against a plain copy (the generated 1-minute month, 44640 records, $(stat -c %s \
  wlk/2017-10.wlk) bytes), fastest of $repetitions turns:"
printf '  %-22s %12s %10s %10s %8s\n' run result_bytes run_s copy_s ratio
for intervalle in "${intervalles[@]}"; do
  printf '  %-22s %12s %10s %10s %8s\n' "wdata csv interval $intervalle" "$(stat -c %s "${modele[$intervalle]}")" \
    "${run_s[$intervalle]}" "${copie_s[$intervalle]}" \
    "$(awk -v r="${run_s[$intervalle]}" -v c="${copie_s[$intervalle]}" 'BEGIN { printf "%.2f", r / c }')"
done
echo "  load average (1, 5, 15 min): $charge_avant before, $charge_apres after"

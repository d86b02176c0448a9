#!/usr/bin/env bash
# Load figure: many conversions, several at a time, each in its own working
# directory, as many stations would be run side by side.
#
# Sample mode (the default): month conversions of the sample. Every export
# kind and format is run once alone for reference; then the runs go through
# them in turn. Each run must end with status 0, give results identical to
# its reference (the time stamps of the SQL banner masked) and leave no
# scratch or temporary file. Prints the runs per second and the peak memory
# of one run.
#
#   bench/load.sh [runs (1000)] [at a time (8)]
#
# Year mode: every run is a station converting a whole year of generated
# 1-minute months (12 files, 525600 records) as ALL CSV, all the stations
# reading the same month files; one station alone first for reference, then
# every station's results must be identical to it.
#
#   bench/load.sh --annee [stations (100)] [at a time (8)]
#   BRUMEX_BENCH_MONTHS=path        the month generator (default build-bench/brumex_bench_months)
#   BRUMEX_LOAD_PERIODE=auto        a station's year as one run -d1 AAAA01 -d2 AAAA12 (periode),
#                                   as twelve one-month runs one after the other (mois), or
#                                   periode when the program accepts a period of several months (auto)
#
# Both modes:
#   BRUMEX_BIN=path/to/brumex   the program (default build/brumex)
#   BRUMEX_LOAD_GARDE=1         keep the scratch directory /tmp/brumex-load-*
set -euo pipefail
racine=$(cd "$(dirname "$0")/.." && pwd)
if [ "${1:-}" = "--annee" ]; then
  shift
  exec "$racine/bench/load_year.sh" "$@"
fi
nb_runs=${1:-1000}
parallele=${2:-8}
programme=$(realpath "${BRUMEX_BIN:-$racine/build/brumex}")
[ -x "$programme" ] || { echo "no program at $programme (make build first)" >&2; exit 1; }

travail=$(mktemp -d /tmp/brumex-load-XXXXXX)
[ -n "${BRUMEX_LOAD_GARDE:-}" ] || trap 'rm -rf "$travail"' EXIT
mkdir -p "$travail/mois"
cp "$racine/examples/2017-10.wlk" "$travail/mois/"
# The last forecast reads the month of today's UTC date: the sample under that name.
cp "$racine/examples/2017-10.wlk" "$travail/mois/$(date -u +%Y-%m).wlk"
sed -e "s|^repertoire.wlk=.*|repertoire.wlk=$travail/mois|" -e "s|^export.confirmer=.*|export.confirmer=non|" \
  "$racine/examples/conf/Brumex.conf" > "$travail/Brumex.conf"

# Every kind in every format, the ClimatIC sheet and the last forecast.
cas=()
for format in csv sql html json xml; do
  for type in resume1 resume2 resume3 wdata all resume123 lastForecast; do
    cas+=("-to $format -export $type -d1 201710")
  done
done
cas+=("-export climatic -d1 201710")
printf '%s\n' "${cas[@]}" > "$travail/cas"

# One run in a fresh working directory: the list of its result files with a
# digest of each, a note of what it left behind, its peak memory in kB.
# Results are removed once digested, to keep the disk small.
cat > "$travail/un_run.sh" <<'EOF'
#!/usr/bin/env bash
set -uo pipefail
travail=$1 programme=$2 numero=$3 arguments=$4
dossier="$travail/runs/$numero"
mkdir -p "$dossier/conf" "$dossier/log" "$dossier/tmp"
cp "$travail/Brumex.conf" "$dossier/conf/"
cd "$dossier"
# shellcheck disable=SC2086
if [ -x /usr/bin/time ]; then
  /usr/bin/time -f %M -o .memoire "$programme" $arguments >.sortie 2>.erreur
  statut=$?
else
  # Without GNU time: the high-water mark of the process, read until it ends.
  "$programme" $arguments >.sortie 2>.erreur &
  pid=$!
  haut=0
  while v=$(awk '/^VmHWM:/ {print $2}' "/proc/$pid/status" 2>/dev/null) && [ -n "$v" ]; do
    haut=$v
    sleep 0.005
  done
  wait "$pid"
  statut=$?
  echo "$haut" > .memoire
fi
{
  echo "statut $statut"
  for f in $(find . -maxdepth 1 -type f ! -name '.*' | sort); do
    echo "$f $(sed -E 's#[0-9]{2}/[0-9]{2}/[0-9]{4} [0-9]{2}:[0-9]{2}:[0-9]{2} UTC#STAMP#' "$f" | sha256sum | cut -c1-16)"
  done
} > .bilan
find . -type f \( -path './tmp/*' -o -name '*.part' -o -name '*.tmp' \) > .restes
find . -maxdepth 1 -type f ! -name '.*' -delete
EOF
chmod +x "$travail/un_run.sh"

nb_cas=${#cas[@]}
echo "Reference runs: $nb_cas kinds and formats, one at a time"
for ((k = 0; k < nb_cas; k++)); do
  "$travail/un_run.sh" "$travail" "$programme" "ref$k" "${cas[k]}"
  grep -q '^statut 0$' "$travail/runs/ref$k/.bilan" || { echo "reference run failed: ${cas[k]}" >&2; exit 1; }
done

echo "Load: $nb_runs runs, $parallele at a time"
debut=$(date +%s.%N)
for ((i = 0; i < nb_runs; i++)); do echo "$i"; done |
  xargs -P "$parallele" -I{} bash -c 'n={}; "$0" "$1" "$2" "$n" "$(sed -n "$((n % $3 + 1))p" "$1/cas")"' \
    "$travail/un_run.sh" "$travail" "$programme" "$nb_cas"
fin=$(date +%s.%N)

echecs=0
memoire=0
for ((i = 0; i < nb_runs; i++)); do
  d="$travail/runs/$i"
  if ! cmp -s "$d/.bilan" "$travail/runs/ref$((i % nb_cas))/.bilan"; then
    echo "run $i (${cas[i % nb_cas]}) differs from its reference:" >&2
    diff "$travail/runs/ref$((i % nb_cas))/.bilan" "$d/.bilan" >&2 || true
    echecs=$((echecs + 1))
  fi
  if [ -s "$d/.restes" ]; then
    echo "run $i left: $(tr '\n' ' ' < "$d/.restes")" >&2
    echecs=$((echecs + 1))
  fi
  if [ -f "$d/.memoire" ]; then
    m=$(tail -n 1 "$d/.memoire")
    [ "$m" -gt "$memoire" ] && memoire=$m
  fi
done

awk -v n="$nb_runs" -v p="$parallele" -v d="$debut" -v f="$fin" \
  'BEGIN { printf "runs: %d, %d at a time, in %.1f s: %.1f runs per second\n", n, p, f - d, n / (f - d) }'
if [ "$memoire" -gt 0 ]; then
  awk -v m="$memoire" 'BEGIN { printf "peak memory of one run (maximum resident set): %.1f MB\n", m / 1024 }'
else
  echo "peak memory: not measured"
fi
if [ "$echecs" -gt 0 ]; then
  echo "$echecs faults" >&2
  exit 1
fi
echo "all results identical to the single runs, no scratch file left"

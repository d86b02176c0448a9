#!/usr/bin/env bash
# The year mode of bench/load.sh (bench/load.sh --annee): stations converting
# a whole year each, several at a time, each in its own working directory,
# all reading the same generated 1-minute months. See bench/load.sh for the
# settings.
#
#   bench/load_year.sh [stations (100)] [at a time (8)]
set -euo pipefail
racine=$(cd "$(dirname "$0")/.." && pwd)
nb_stations=${1:-100}
parallele=${2:-8}
annee=2017
programme=$(realpath "${BRUMEX_BIN:-$racine/build/brumex}")
generateur=$(realpath "${BRUMEX_BENCH_MONTHS:-$racine/build-bench/brumex_bench_months}")
mode=${BRUMEX_LOAD_PERIODE:-auto}
[ -x "$programme" ] || { echo "no program at $programme (make build first)" >&2; exit 1; }
[ -x "$generateur" ] || {
  echo "no month generator at $generateur (cmake --preset bench && cmake --build --preset bench first)" >&2
  exit 1
}
case "$mode" in auto | periode | mois) ;; *) echo "BRUMEX_LOAD_PERIODE: auto, periode or mois" >&2; exit 1 ;; esac

travail=$(mktemp -d /tmp/brumex-load-XXXXXX)
[ -n "${BRUMEX_LOAD_GARDE:-}" ] || trap 'rm -rf "$travail"' EXIT
mkdir -p "$travail/mois"
"$generateur" "$travail/mois" "$annee" 1 12
sed -e "s|^repertoire.wlk=.*|repertoire.wlk=$travail/mois|" -e "s|^export.confirmer=.*|export.confirmer=non|" \
  "$racine/examples/conf/Brumex.conf" > "$travail/Brumex.conf"
export TZ=${TZ:-Europe/Paris}

# A program that still converts one month per run refuses a longer period
# with this message; it then gets the year as twelve runs.
if [ "$mode" = auto ]; then
  sonde="$travail/sonde"
  mkdir -p "$sonde/conf" "$sonde/log" "$sonde/tmp"
  cp "$travail/Brumex.conf" "$sonde/conf/"
  (cd "$sonde" && "$programme" -to csv -export resume1 -d1 "${annee}01" -d2 "${annee}02" >/dev/null 2>.erreur) || true
  if grep -q "le traitement est limite aux donnees d'un meme mois" "$sonde/.erreur"; then mode=mois; else mode=periode; fi
fi

# One station: its year in a fresh working directory, then the list of its
# result files with a digest of each, a note of what it left behind, its
# peak memory in kB (the largest of its runs). Results are removed once
# digested, to keep the disk small.
cat > "$travail/une_station.sh" <<'EOF'
#!/usr/bin/env bash
set -uo pipefail
travail=$1 programme=$2 numero=$3 mode=$4 annee=$5
dossier="$travail/runs/$numero"
mkdir -p "$dossier/conf" "$dossier/log" "$dossier/tmp"
cp "$travail/Brumex.conf" "$dossier/conf/"
cd "$dossier"
# Prints "<status> <peak kB>" of one run (0 kB without GNU time).
lance() {
  local statut=0
  if [ -x /usr/bin/time ]; then
    /usr/bin/time -f %M -o .memoire "$programme" -to csv -export all "$@" >>.sortie 2>>.erreur || statut=$?
    echo "$statut $(tail -n 1 .memoire)"
  else
    "$programme" -to csv -export all "$@" >>.sortie 2>>.erreur || statut=$?
    echo "$statut 0"
  fi
}
statut=0 memoire=0
if [ "$mode" = periode ]; then
  read -r statut memoire < <(lance -d1 "${annee}01" -d2 "${annee}12")
else
  for m in 01 02 03 04 05 06 07 08 09 10 11 12; do
    read -r s k < <(lance -d1 "$annee$m")
    [ "$statut" -eq 0 ] && statut=$s
    [ "$k" -gt "$memoire" ] && memoire=$k
  done
fi
echo "$memoire" > .pic
{
  echo "statut $statut"
  for f in $(find . -maxdepth 1 -type f ! -name '.*' | sort); do
    echo "$f $(sha256sum < "$f" | cut -c1-16)"
  done
} > .bilan
find . -type f \( -path './tmp/*' -o -name '*.part' -o -name '*.tmp' \) > .restes
find . -maxdepth 1 -type f ! -name '.*' -delete
EOF
chmod +x "$travail/une_station.sh"

if [ "$mode" = periode ]; then
  echo "Each station: one run -d1 ${annee}01 -d2 ${annee}12 (ALL CSV, 525600 records)"
else
  echo "Each station: twelve runs -d1 ${annee}01 .. -d1 ${annee}12, one after the other (ALL CSV, 525600 records)"
fi
echo "Reference: one station alone"
"$travail/une_station.sh" "$travail" "$programme" ref "$mode" "$annee"
grep -q '^statut 0$' "$travail/runs/ref/.bilan" || { echo "reference station failed" >&2; cat "$travail/runs/ref/.erreur" >&2; exit 1; }
echo "  $(($(wc -l < "$travail/runs/ref/.bilan") - 1)) result files"

echo "Load: $nb_stations stations, $parallele at a time"
debut=$(date +%s.%N)
for ((i = 0; i < nb_stations; i++)); do echo "$i"; done |
  xargs -P "$parallele" -I{} "$travail/une_station.sh" "$travail" "$programme" {} "$mode" "$annee"
fin=$(date +%s.%N)

echecs=0
memoire=0
for ((i = 0; i < nb_stations; i++)); do
  d="$travail/runs/$i"
  if ! cmp -s "$d/.bilan" "$travail/runs/ref/.bilan"; then
    echo "station $i differs from the reference:" >&2
    diff "$travail/runs/ref/.bilan" "$d/.bilan" >&2 || true
    echecs=$((echecs + 1))
  fi
  if [ -s "$d/.restes" ]; then
    echo "station $i left: $(tr '\n' ' ' < "$d/.restes")" >&2
    echecs=$((echecs + 1))
  fi
  m=$(cat "$d/.pic" 2>/dev/null || echo 0)
  [ "$m" -gt "$memoire" ] && memoire=$m
done

awk -v n="$nb_stations" -v p="$parallele" -v d="$debut" -v f="$fin" 'BEGIN {
  printf "stations: %d, %d at a time, in %.1f s: %.2f station-years per second, %.0f records per second\n",
    n, p, f - d, n / (f - d), n * 525600 / (f - d) }'
echo "load average (1, 5, 15 min) at the end: $(cut -d' ' -f1-3 /proc/loadavg)"
if [ "$memoire" -gt 0 ]; then
  awk -v m="$memoire" 'BEGIN { printf "peak memory of one run (maximum resident set): %.1f MB\n", m / 1024 }'
else
  echo "peak memory: not measured"
fi
if [ "$echecs" -gt 0 ]; then
  echo "$echecs faults" >&2
  exit 1
fi
echo "all results identical to the single station's, no scratch file left"

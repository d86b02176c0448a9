#!/usr/bin/env bash
# Writes every result file of a set of runs into one folder, so that two
# builds can be compared byte for byte (diff -r, or bench/compare_builds.sh)
# before and after a change: every kind in every format, on the sample month
# (examples/2017-10.wlk, 5-minute records), on the two real months of
# ../shared/archives (skipped with a message when that folder is absent) and
# on a generated 1-minute month, with the default settings, with every extra
# sensor on, and with other units, intervals, a station and the English
# names; -to weewx in each of its unit systems.
#   bench/compare_results.sh <build directory> <output folder>
# The build directory holds brumex and brumex_bench_months (-DBRUMEX_BENCH=ON).
# Needs the sqlite3 command-line tool (package sqlite3, installed by
# tools/install_deps.sh test): each database (-to sqlite, -to weewx) is kept
# as its `sqlite3 FILE .dump`, FILE.dump, since two databases of the same
# rows need not be the same bytes.
# The time of the export (the SQL banner, any date-time of today in a
# result, the console or the messages) is masked, so two builds' folders
# diff clean. Other folders of archives: BRUMEX_ARCHIVES=<folder>.
# The formats and kinds are those of the build's help plus the lists below
# (a build that does not know one records its refusal, status and message);
# BRUMEX_FORMATS="csv sql" or BRUMEX_TYPES="wdata all" run those alone.
set -euo pipefail
formats_connus="csv sql html json xml svg sqlite weewx"
types_connus="wdata resume1 resume2 resume3 all resume123 lastForecast climatic climato climatoAnnuel noaa qualite"

racine=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "$1" && pwd)
mkdir -p "$2"
sortie=$(cd "$2" && pwd)
archives=${BRUMEX_ARCHIVES:-$racine/../shared/archives}
command -v sqlite3 >/dev/null || { echo "sqlite3 manque (paquet sqlite3)" >&2; exit 1; }

# The quoted values after "parmi" on the help line of an option, then those
# of the list above that the help does not name.
valeurs() {
  local option=$1 connues=$2 aide v
  aide=$("$build/brumex" -h 2>&1 | grep -E "^[[:space:]]*$option :" | sed 's/.*parmi//' | grep -oE "'[^']+'" | tr -d "'" || true)
  for v in $aide $connues; do echo "$v"; done | awk '!vu[$0]++' | tr '\n' ' '
}
formats=${BRUMEX_FORMATS:-$(valeurs -to "$formats_connus")}
types=${BRUMEX_TYPES:-$(valeurs -export "$types_connus")}

travail=$(mktemp -d)
trap 'rm -rf "$travail"' EXIT
mkdir -p "$travail/conf" "$travail/log" "$travail/tmp" "$travail/wlk" "$travail/resultats"
cp "$racine/examples/2017-10.wlk" "$travail/wlk/"
"$build/brumex_bench_months" "$travail/wlk" 2018 1 1
mois_lus="201710 201801"
if [ -d "$archives" ]; then
  for f in "$archives"/[0-9][0-9][0-9][0-9]-[0-9][0-9].wlk; do
    [ -e "$f" ] || continue
    cp "$f" "$travail/wlk/"
    n=$(basename "$f" .wlk)
    mois_lus="$mois_lus ${n%-*}${n#*-}"
  done
else
  echo "$archives absent: les mois reels ne sont pas compares" >&2
fi

base="$travail/conf/Brumex.conf"
cp "$racine/examples/conf/Brumex.conf" "$base"
printf '\nrepertoire.wlk=wlk\nrepertoire.destination=resultats\nexport.confirmer=non\n' >> "$base"
sed 's/^sonde\.\(.*\)=non$/sonde.\1=oui/' "$base" > "$travail/conf/Sondes.conf"
# The CSV settings the line writer reads: a separator of several characters,
# the decimal comma, a long missing-value text.
sed -e 's/^csv\.separateur=.*/csv.separateur= | /' -e 's/^csv\.virgule_decimale=.*/csv.virgule_decimale=oui/' \
  -e 's/^csv\.valeur_manquante=.*/csv.valeur_manquante=manquant/' "$travail/conf/Sondes.conf" > "$travail/conf/Csv.conf"
for unites in US METRIC METRICWX; do
  { cat "$travail/conf/Sondes.conf"; echo "weewx.unites=$unites"; } > "$travail/conf/Weewx$unites.conf"
done

export TZ=Europe/Paris
cd "$travail"

# Today's date as the program may write it, local and UTC, taken when the
# runs start and again when they end (a run across midnight).
jours() {
  local z
  for z in Europe/Paris UTC; do
    TZ=$z date +'%d/%m/%Y %Y-%m-%d %Y.%m.%d %d.%m.%Y'
  done
}
aujourdhui=$(jours)
heure='[0-9]{2}:[0-9]{2}(:[0-9]{2}(\.[0-9]+)?)?( ?(UTC|Z|[+-][0-9]{2}:?[0-9]{2}))?'
masque_sed() {
  local d motif=""
  for d in $aujourdhui; do
    d=${d//./\\.}
    motif="$motif${motif:+|}$d"
  done
  echo "s#($motif)([ T]$heure)?#<date de l'export>#g"
}
masque=$(masque_sed)

# The folder of one run as it is compared: each database as its dump, the
# time of the export masked in every text file.
rend_comparable() {
  local f
  while IFS= read -r -d '' f; do
    if [ "$(head -c 15 "$f")" = "SQLite format 3" ]; then
      sqlite3 "$f" .dump >"$f.dump"
      rm -f "$f"
      f="$f.dump"
    fi
    sed -E -i "$masque" "$f"
  done < <(find "$1" -type f -print0)
}

# One run: its result files, its console output and its status go to
# <output folder>/<case>/.
lance() {
  local cas=$1
  shift
  rm -rf resultats/*
  local statut=0
  "$build/brumex" "$@" >console.txt 2>erreurs.txt || statut=$?
  rm -rf "${sortie:?}/$cas"
  mkdir -p "$sortie/$cas"
  cp -r resultats/. "$sortie/$cas/"
  mv console.txt erreurs.txt "$sortie/$cas/"
  echo "$statut" >"$sortie/$cas/statut"
  rend_comparable "$sortie/$cas"
}

for mois in $mois_lus; do
  for format in $formats; do
    for kind in $types; do
      lance "$mois-$kind-$format" -to "$format" -export "$kind" -d1 "$mois"
      lance "$mois-$kind-$format-sondes" -to "$format" -export "$kind" -d1 "$mois" -conf Sondes.conf
    done
    for intervalle in 5 60 1440; do
      lance "$mois-wdata-$format-i$intervalle" -to "$format" -export wdata -d1 "$mois" \
        -intervalWdata "$intervalle"
    done
    lance "$mois-all-$format-csv" -to "$format" -export all -d1 "$mois" -conf Csv.conf
    lance "$mois-all-$format-unites1" -to "$format" -export all -d1 "$mois" -conf Sondes.conf \
      -Tunit F -Punit inHg1000 -Vunit mps -Dunit degre -Runit inch1000 -Uunit U10 -id st -locale en
    lance "$mois-all-$format-unites2" -to "$format" -export all -d1 "$mois" -conf Sondes.conf \
      -Tunit K10 -Punit mmHg -Vunit Bft -Dunit indice -Runit inch -heureMinMax non
    lance "$mois-all-$format-unites3" -to "$format" -export all -d1 "$mois" -conf Sondes.conf \
      -Tunit C10 -Punit inHg -Vunit Kt10 -Runit mm10 -intervalWdata 10
    if [ "$format" = weewx ]; then
      for unites in US METRIC METRICWX; do
        lance "$mois-all-weewx-$unites" -to weewx -export all -d1 "$mois" -conf "Weewx$unites.conf"
      done
    fi
  done
done

if [ "$(jours)" != "$aujourdhui" ]; then
  aujourdhui="$aujourdhui $(jours)"
  masque=$(masque_sed)
  while IFS= read -r -d '' f; do sed -E -i "$masque" "$f"; done < <(find "$sortie" -type f -print0)
fi

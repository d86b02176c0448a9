#!/usr/bin/env bash
# Writes every result file of a set of runs into one folder, so that two
# builds can be compared byte for byte (diff -r) before and after a speed
# change: every kind in CSV, SQL and HTML on the sample month
# (examples/2017-10.wlk, 5-minute records) and on a 1-minute month, with the
# default settings, with every extra sensor on, and with other units,
# intervals, a station and the English names.
#   bench/compare_results.sh <build directory> <output folder>
# The build directory holds brumex and brumex_bench_months (-DBRUMEX_BENCH=ON).
# Then: diff -r <output folder 1> <output folder 2>
set -euo pipefail
racine=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "$1" && pwd)
mkdir -p "$2"
sortie=$(cd "$2" && pwd)

travail=$(mktemp -d)
trap 'rm -rf "$travail"' EXIT
mkdir -p "$travail/conf" "$travail/log" "$travail/tmp" "$travail/wlk" "$travail/resultats"
cp "$racine/examples/2017-10.wlk" "$travail/wlk/"
"$build/brumex_bench_months" "$travail/wlk" 2018 1 1

base="$travail/conf/Brumex.conf"
cp "$racine/examples/conf/Brumex.conf" "$base"
printf '\nrepertoire.wlk=wlk\nrepertoire.destination=resultats\nexport.confirmer=non\n' >> "$base"
sed 's/^sonde\.\(.*\)=non$/sonde.\1=oui/' "$base" > "$travail/conf/Sondes.conf"
# The CSV settings the line writer reads: a separator of several characters,
# the decimal comma, a long missing-value text.
sed -e 's/^csv\.separateur=.*/csv.separateur= | /' -e 's/^csv\.virgule_decimale=.*/csv.virgule_decimale=oui/' \
  -e 's/^csv\.valeur_manquante=.*/csv.valeur_manquante=manquant/' "$travail/conf/Sondes.conf" > "$travail/conf/Csv.conf"

export TZ=Europe/Paris
cd "$travail"

# One run: its result files, its console output and its status go to
# <output folder>/<case>/.
lance() {
  local cas=$1
  shift
  rm -rf resultats/*
  local statut=0
  "$build/brumex" "$@" >console.txt 2>erreurs.txt || statut=$?
  mkdir -p "$sortie/$cas"
  cp -r resultats/. "$sortie/$cas/"
  mv console.txt erreurs.txt "$sortie/$cas/"
  echo "$statut" >"$sortie/$cas/statut"
}

for mois in 201710 201801; do
  for format in csv sql html; do
    for kind in wdata resume1 resume2 resume3 resume123 all climatic; do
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
  done
done

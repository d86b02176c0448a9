#!/usr/bin/env bash
# Converts the bundled sample month (October 2017) into CSV, HTML and SQL in
# the working directory demo/, as a station owner would run the program.
set -euo pipefail
build=${1:-build}
racine=$(cd "$(dirname "$0")/.." && pwd)
demo="$racine/demo"

rm -rf "$demo"
mkdir -p "$demo/conf" "$demo/log" "$demo/tmp" "$demo/resultats"
cp "$racine/examples/conf/Brumex.conf" "$demo/conf/Brumex.conf"
# The sample configuration keeps its defaults; the demo only sends the
# results to their own folder.
printf '\nrepertoire.wlk=%s\nrepertoire.destination=resultats\n' "$racine/examples" >> "$demo/conf/Brumex.conf"

cd "$demo"
for format in csv html sql; do
  "$racine/$build/brumex" -to "$format" -export all -d1 201710 -confirm non
  "$racine/$build/brumex" -to "$format" -export resume123 -d1 201710 -confirm non
done
"$racine/$build/brumex" -export climatic -d1 201710 -confirm non

echo
echo "Demo results (from $racine/examples/2017-10.wlk):"
ls -1 "$demo/resultats" | sed "s|^|  $demo/resultats/|"
echo "Run logs: $demo/log/"

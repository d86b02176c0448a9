#!/usr/bin/env bash
# Converts the bundled sample month (October 2017) into CSV, HTML, SQL and
# SVG charts in the working directory demo/, as a station owner would run
# the program; with Chromium at hand, pictures of two charts as PNG too (the
# ones the README shows, copied to doc/).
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
for format in csv html sql svg; do
  "$racine/$build/brumex" -to "$format" -export all -d1 201710 -confirm non
  "$racine/$build/brumex" -to "$format" -export resume123 -d1 201710 -confirm non
done
"$racine/$build/brumex" -export climatic -d1 201710 -confirm non

# The charts as a visitor's browser draws them.
chromium=$(command -v chromium || command -v chromium-browser || true)
if [ -n "$chromium" ]; then
  sans_bac=()
  [ "$(id -u)" -eq 0 ] && sans_bac=(--no-sandbox)
  for sorte in wdata resume1; do
    "$chromium" --headless --disable-gpu --hide-scrollbars --no-first-run "${sans_bac[@]}" \
      --user-data-dir="$demo/tmp/chromium" --window-size=1200,600 \
      --screenshot="$demo/resultats/2017-10_$sorte.png" "file://$demo/resultats/2017-10_$sorte.svg" \
      >/dev/null 2>&1 || echo "Chromium n'a pas dessine 2017-10_$sorte.svg"
  done
  rm -rf "$demo/tmp/chromium"
fi

echo
echo "Demo results (from $racine/examples/2017-10.wlk):"
ls -1 "$demo/resultats" | sed "s|^|  $demo/resultats/|"
echo "Run logs: $demo/log/"

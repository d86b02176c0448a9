#!/usr/bin/env bash
# The result files of two builds, byte for byte: bench/compare_results.sh for
# each build (both at once), then diff -r of the two folders. Prints the
# files that differ (and those only one build wrote) and exits 1 when there
# are any, 0 when every file is the same.
#   bench/compare_builds.sh <build before> <build after> [folder]
# The results stay in <folder>/avant and <folder>/apres (by default a new
# folder of $TMPDIR, printed), for `diff <folder>/avant/<case>/<file>
# <folder>/apres/<case>/<file>`. BRUMEX_FORMATS, BRUMEX_TYPES and
# BRUMEX_ARCHIVES are passed on to compare_results.sh.
set -euo pipefail
ici=$(cd "$(dirname "$0")" && pwd)
[ $# -ge 2 ] || { echo "usage : $0 <build avant> <build apres> [dossier]" >&2; exit 2; }
dossier=${3:-$(mktemp -d)}
mkdir -p "$dossier"
rm -rf "${dossier:?}/avant" "${dossier:?}/apres"

"$ici/compare_results.sh" "$1" "$dossier/avant" &
avant=$!
"$ici/compare_results.sh" "$2" "$dossier/apres" &
apres=$!
statut=0
wait "$avant" || statut=$?
wait "$apres" || statut=$?
[ "$statut" -eq 0 ] || { echo "compare_results.sh a echoue ($statut)" >&2; exit "$statut"; }

if diff -rq "$dossier/avant" "$dossier/apres" >"$dossier/differences.txt"; then
  echo "aucune difference ($(find "$dossier/avant" -mindepth 1 -maxdepth 1 | wc -l) cas) : $dossier"
  exit 0
fi
# "Files A/x and B/x differ" as "differe : x", "Only in A/d: f" as "avant seul : d/f".
sed -E -e "s#^Files $dossier/avant/([^ ]*) and .* differ\$#differe : \\1#" \
  -e "s#^Only in $dossier/(avant|apres)/?([^:]*): (.*)#\\1 seul : \\2/\\3#" "$dossier/differences.txt"
echo "$(wc -l <"$dossier/differences.txt") difference(s) ; resultats dans $dossier/avant et $dossier/apres" >&2
exit 1

#!/usr/bin/env bash
# How long a run waits on an FTP server that stalls, with the default time
# bounds of the uploads (ftp.delai, ftp.vitesse_min, ftp.delai_lent): the
# test server of tests/support/ftp_server.py, on 127.0.0.1, stops reading
# every upload after its first block and never answers.
#   bench/stalled_upload.sh [build directory]
# One run timed from start to end: the sample month as `-export all` (4
# files; the first, wdata, 1 MB, is held whole by the sockets' buffers of
# the loopback, so the client waits for the server's answer). A stall in
# the middle of a larger file is in tests/delivery/upload_session_test.cpp.
# Default build directory: build-werror.
set -euo pipefail
racine=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$racine/build-werror}" && pwd)
travail=$(mktemp -d "${TMPDIR:-/tmp}/brumex-stalled-XXXXXX")
serveur_pid=
nettoie() {
  [[ -n "$serveur_pid" ]] && kill "$serveur_pid" 2>/dev/null || true
  rm -rf "$travail"
}
trap nettoie EXIT

# Starts a stalling server; sets port and serveur_pid.
demarre_serveur() {
  rm -rf "$travail/distant" && mkdir -p "$travail/distant"
  coproc SERVEUR { exec /usr/bin/python3 "$racine/tests/support/ftp_server.py" "$travail/distant" meteo secret-7 --bloque 0; }
  serveur_pid=$SERVEUR_PID
  read -r mot port <&"${SERVEUR[0]}"
  [[ "$mot" == PORT ]] || { echo "le serveur de test n'a pas demarre" >&2; exit 1; }
}

# run <label> <month file> <arguments...>
run() {
  local label=$1 mois=$2
  shift 2
  local dossier="$travail/run"
  rm -rf "$dossier" && mkdir -p "$dossier/conf" "$dossier/log" "$dossier/tmp"
  cp "$mois" "$dossier/$(basename "$mois")"
  demarre_serveur
  printf 'brumex.version=1.2\nexport.traceAll=non\nftp.commande=\nftp.serveur.nom=127.0.0.1\nftp.serveur.port=%s\nftp.utilisateur.nom=meteo\nftp.utilisateur.motdepasse=secret-7\n' \
    "$port" > "$dossier/conf/Brumex.conf"
  local debut fin statut=0
  debut=$(date +%s.%N)
  (cd "$dossier" && "$build/brumex" "$@" -confirm non -ftp oui >/dev/null 2>"$travail/erreur") || statut=$?
  fin=$(date +%s.%N)
  printf '%s: %.1f s, status %d\n  %s\n' "$label" "$(echo "$fin - $debut" | bc)" "$statut" "$(head -c 400 "$travail/erreur")"
  kill "$serveur_pid" 2>/dev/null || true
  wait "$serveur_pid" 2>/dev/null || true
  serveur_pid=
}

"$build/brumex-sample" "$travail/2017-10.wlk"
run "sample month, -export all" "$travail/2017-10.wlk" -export all -d1 201710

#!/bin/sh
# brumex-init DIR: makes a working directory for brumex (conf/Brumex.conf
# from the installed sample, log/, tmp/) and says what to edit. An existing
# configuration is never replaced.
set -eu

usage="usage : brumex-init REPERTOIRE"
if [ $# -eq 1 ] && { [ "$1" = "-h" ] || [ "$1" = "--help" ]; }; then
  echo "$usage"
  exit 0
fi
# A word that starts with '-' is an option mistyped, not a folder to make
# (mkdir would take it as one of its own options): ./-x names such a folder.
if [ $# -ne 1 ] || [ -z "$1" ]; then
  echo "$usage" >&2
  exit 1
fi
case $1 in
  -*)
    echo "brumex-init : option inconnue '$1' (un repertoire qui commence par - s'ecrit ./$1)" >&2
    echo "$usage" >&2
    exit 1
    ;;
esac
repertoire=$1

# The sample beside the installed program (PREFIX/share/brumex/examples), or
# in the source tree when run from tools/.
ici=$(cd "$(dirname "$0")" && pwd)
modele=${BRUMEX_MODELE:-}
if [ -z "$modele" ]; then
  for essai in "$ici/../share/brumex/examples/Brumex.conf" "$ici/../examples/conf/Brumex.conf"; do
    if [ -r "$essai" ]; then
      modele=$essai
      break
    fi
  done
fi
if [ -z "$modele" ] || [ ! -r "$modele" ]; then
  echo "brumex-init : configuration modele introuvable (share/brumex/examples/Brumex.conf)" >&2
  exit 1
fi

mkdir -p "$repertoire/conf" "$repertoire/log" "$repertoire/tmp"
conf=$repertoire/conf/Brumex.conf
if [ -e "$conf" ] || [ -L "$conf" ]; then
  echo "La configuration $conf existe deja : elle est conservee telle quelle."
else
  # Readable by its owner alone from its first byte: it will hold the FTP
  # password. Written under another name, then moved without replacing a
  # file that another command would have put there meanwhile.
  provisoire=$repertoire/conf/.Brumex.conf.$$
  (umask 077 && cp "$modele" "$provisoire")
  chmod 600 "$provisoire"
  if ! mv -n "$provisoire" "$conf" || [ -e "$provisoire" ]; then
    rm -f "$provisoire"
    echo "La configuration $conf existe deja : elle est conservee telle quelle."
  else
    echo "Configuration creee : $conf (lisible par vous seul)"
  fi
fi

cat <<FIN
Repertoire de travail pret : $repertoire (conf/, log/, tmp/)
Modifiez $conf :
  repertoire.wlk=          le repertoire des fichiers AAAA-MM.wlk de WeatherLink
  repertoire.destination=  le repertoire des resultats (il doit exister)
  station.fuseau_horaire=  le fuseau de la station, par exemple Europe/Paris
  ftp.*                    le serveur et le compte, pour envoyer les resultats
puis, depuis $repertoire : brumex -to csv -export resume1 -d1 AAAAMM
FIN

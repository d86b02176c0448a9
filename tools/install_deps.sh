#!/usr/bin/env bash
# Installs the Debian packages that the build (and, with "test", the test
# suite) needs, when they are missing. Runs apt-get as root, or through sudo.
set -euo pipefail

paquets=(cmake g++ make libcurl4-openssl-dev libhowardhinnant-date-dev libsqlite3-dev tzdata)
# The .deb of `make deb`: dpkg-shlibdeps finds its dependencies, `file`
# tells CPack which files are programs.
if [ "${1:-}" = "test" ] || [ "${1:-}" = "deb" ]; then
  paquets+=(dpkg-dev file)
fi
if [ "${1:-}" = "test" ]; then
  paquets+=(googletest libgtest-dev libbenchmark-dev clang mariadb-server mariadb-client
            chromium libxml2-dev libpng-dev nlohmann-json3-dev python3 python3-pyftpdlib python3-openssl
            python3-paramiko sqlite3
            groff lintian systemd bash-completion bsdutils time)
fi

manquants=()
for p in "${paquets[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || manquants+=("$p")
done
[ ${#manquants[@]} -eq 0 ] && exit 0

echo "Installing: ${manquants[*]}"
sudo_cmd=()
[ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${manquants[@]}" </dev/null

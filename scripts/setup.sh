#!/usr/bin/env bash
# Installs the Debian 12 packages the build, the program and the tests need.
set -euo pipefail
PACCHETTI=(cmake g++ ninja-build pkg-config ccache qt6-base-dev qt6-base-dev-tools
  libqt6sql6-sqlite libqt6sql6-psql postgresql qt6-charts-dev libqt6opengl6-dev qt6-translations-l10n libsqlite3-dev sqlite3 zlib1g-dev libzip-dev libzint-dev
  curl zip unzip fonts-liberation fonts-crosextra-carlito fonts-dejavu-core xvfb xauth
  poppler-utils zbar-tools python3-pyftpdlib libbenchmark-dev
  libreoffice-calc-nogui python3-openpyxl
  dpkg-dev desktop-file-utils appstream shared-mime-info man-db)

mancanti=()
for p in "${PACCHETTI[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || mancanti+=("$p")
done
[ ${#mancanti[@]} -eq 0 ] && exit 0

SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y --no-install-recommends "${mancanti[@]}"

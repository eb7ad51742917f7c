#!/usr/bin/env bash
# Rebuilds resources/images/logo.png and the desktop icons (packaging/icons/hicolor/*)
# from scripts/genera_logo.cpp.
set -euo pipefail
radice="$(cd "$(dirname "$0")/.." && pwd)"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
g++ -std=c++20 -fPIC "$radice/scripts/genera_logo.cpp" -o "$tmp/genera_logo" \
  $(pkg-config --cflags --libs Qt6Gui)
QT_QPA_PLATFORM=offscreen "$tmp/genera_logo" "$radice/resources/images/logo.png" \
  "$radice/packaging/icons"

#!/usr/bin/env bash
# Installs the Debian packages the build needs, only those that are missing.
# Takes about a second when everything is already there.
set -euo pipefail

PACKAGES=(
  cmake ninja-build ccache g++ clang lld pkg-config zlib1g-dev libbz2-dev libgl1-mesa-dev
  qt6-base-dev qt6-base-dev-tools qt6-tools-dev qt6-tools-dev-tools qt6-l10n-tools
  qt6-websockets-dev qt6-webengine-dev qt6-multimedia-dev qt6-httpserver-dev qt6-5compat-dev qt6-svg-dev
  libquazip1-qt6-dev libqcustomplot-dev libprotobuf-dev protobuf-compiler libgrpc++-dev
  protobuf-compiler-grpc libzmq3-dev cppzmq-dev libevent-dev libsqlite3-dev libssl-dev
  libssh-dev openssh-sftp-server libxtst-dev libgtest-dev libgmock-dev libbenchmark-dev xvfb xauth
  fonts-wqy-microhei  # a CJK font for the Chinese texts in widget grabs
  locales  # locale sources: the quote-feed tests build a decimal-comma locale with localedef
  libqt6svg6  # the SVG image plugin (imageformats/libqsvg.so): ticker arrows and icons
  qt6-translations-l10n  # Qt's own texts (dialogs, standard buttons) in Chinese
)

# CI starts the sanitizer build beside the test command: two callers at once
# check and install one after the other (apt takes one installer at a time).
exec 9>"${TMPDIR:-/tmp}/terminal-deps.lock"
flock 9

missing=()
for p in "${PACKAGES[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$p")
done

if ((${#missing[@]})); then
  echo "Installing missing packages: ${missing[*]}"
  SUDO=""
  if [[ $(id -u) -ne 0 ]]; then SUDO="sudo"; fi
  $SUDO apt-get update -qq
  $SUDO env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}"
fi

# The ticker arrows are SVG resources read through the image plugin.
qsvg=$(find /usr/lib -path '*qt6/plugins/imageformats/libqsvg.so' 2>/dev/null | head -n 1)
[[ -n "$qsvg" ]] || echo "warning: imageformats/libqsvg.so not found: SVG icons will not load" >&2

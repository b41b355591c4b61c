#!/usr/bin/env bash
# Installs what the Windows cross build and its tests under Wine need: the MinGW-w64 compiler,
# Wine, GoogleTest's sources, pugixml's Debian source package unpacked into
# /usr/local/src/pugixml (Debian ships pugixml for Linux only), and, when asked, Qt for Windows built from
# Debian's qt6-base source package (scripts/install-windows-qt.sh: once per machine, about half
# an hour on two cores). Run as root or with sudo.
set -euo pipefail

# The host's Qt tools and dpkg-source serve the Qt build; Xvfb and the fonts the desktop
# program's tests under Wine.
packages=(g++-mingw-w64-x86-64 mingw-w64 wine wine64 googletest libcli11-dev unzip
          qt6-base-dev qt6-base-dev-tools dpkg-dev xvfb xauth fonts-dejavu-core file
          nsis osslsigncode)
pugixml_dir=/usr/local/src/pugixml

sudo_cmd=()
[ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

if [ ! -f "$pugixml_dir/src/pugixml.cpp" ]; then
  # The source package of the same Debian release.
  work=$(mktemp -d)
  trap 'rm -rf "$work"' EXIT
  "$(dirname "$0")/fetch-debian-source.sh" pugixml "$work"
  "${sudo_cmd[@]}" mkdir -p "$pugixml_dir"
  "${sudo_cmd[@]}" tar -xzf "$work"/pugixml_*.orig.tar.gz -C "$pugixml_dir" --strip-components=1
  echo "pugixml sources in $pugixml_dir"
fi

# net-snmp for Windows (the simulator's twin): about a minute, so always.
"$(dirname "$0")/install-windows-netsnmp.sh"

# Qt for Windows (the desktop program's .exe and its widget tests) is built only when asked,
# MOSAICOR_WINDOWS_QT=1: its half hour would take a fresh machine's test run past an hour. A
# machine that has it keeps it, and the Windows build and tests then take the desktop program in.
if [ "${MOSAICOR_WINDOWS_QT:-0}" = 1 ]; then
  "$(dirname "$0")/install-windows-qt.sh"
elif ! "$(dirname "$0")/install-windows-qt.sh" --check; then
  echo "The Windows programs are built and tested without the desktop program" \
       "(MOSAICOR_WINDOWS_QT=1 scripts/install-windows-deps.sh builds Qt for Windows, about half an hour)"
fi

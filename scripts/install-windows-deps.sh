#!/usr/bin/env bash
# Installs what the Windows cross build and its tests under Wine need: the MinGW-w64 compiler,
# Wine, GoogleTest's sources, pugixml's Debian source package unpacked into
# /usr/local/src/pugixml (Debian ships pugixml for Linux only), and Qt for Windows built from
# Debian's qt6-base source package (scripts/install-windows-qt.sh: once per machine) where the
# machine's cores make a cold test run fit well inside CI's limit (below). Run as root or with
# sudo.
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

# Qt for Windows (the desktop program's .exe and its widget tests). Measured on a clean clone
# pinned to two cores (CCACHE_DISABLE=1 taskset -c 0,1 bash scripts/test.sh, the Debian
# packages installed): the whole cold run with Qt (8 min 24 s) and net-snmp for Windows built
# took 30 min 29 s, about 61 core-minutes; so about 61/cores minutes plus the package installs.
# Qt is built by default where that stays within 60 % of CI's 90 minutes (54 min): from 2 cores
# on. On 1 core it would take about an hour. MOSAICOR_WINDOWS_QT=1 builds it anyway,
# MOSAICOR_WINDOWS_QT=0 leaves it out; a machine that has it keeps it.
cores=$(nproc)
estimate=$(( (61 + cores - 1) / cores ))
case "${MOSAICOR_WINDOWS_QT:-}" in
  1) build_qt=1; why="MOSAICOR_WINDOWS_QT=1" ;;
  0) build_qt=0; why="MOSAICOR_WINDOWS_QT=0" ;;
  *) if [ "$cores" -ge 2 ]; then
       build_qt=1; why="$cores cores: a cold test run takes about $estimate min, well inside CI's 90"
     else
       build_qt=0; why="$cores core: a cold test run with it would take about $estimate min, too close to CI's 90 (MOSAICOR_WINDOWS_QT=1 builds it anyway)"
     fi ;;
esac
if "$(dirname "$0")/install-windows-qt.sh" --check >/dev/null; then
  "$(dirname "$0")/install-windows-qt.sh"  # says which one is there
elif [ "$build_qt" = 1 ]; then
  echo "Qt for Windows: building it ($why)"
  "$(dirname "$0")/install-windows-qt.sh"
else
  echo "Qt for Windows: not built ($why); the Windows programs are built and tested without the desktop program"
fi

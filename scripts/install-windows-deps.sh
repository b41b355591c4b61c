#!/usr/bin/env bash
# Installs what the Windows cross build and its tests under Wine need: the MinGW-w64 compiler,
# Wine, GoogleTest's sources, and pugixml's Debian source package unpacked into
# /usr/local/src/pugixml (Debian ships pugixml for Linux only). Run as root or with sudo.
set -euo pipefail

packages=(g++-mingw-w64-x86-64 mingw-w64 wine wine64 googletest libcli11-dev unzip)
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
  # The source package of the same Debian release, through a source list of its own so the
  # machine's apt configuration stays untouched.
  work=$(mktemp -d)
  trap 'rm -rf "$work"' EXIT
  chmod 755 "$work"
  mkdir -p "$work/lists/partial"
  cat > "$work/deb-src.sources" <<SOURCES
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: bookworm
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
SOURCES
  apt_opts=(-o Dir::Etc::SourceList=/dev/null -o "Dir::Etc::SourceParts=$work"
            -o "Dir::State::Lists=$work/lists" -o APT::Sandbox::User=root)
  apt-get "${apt_opts[@]}" update -qq
  (cd "$work" && apt-get "${apt_opts[@]}" source --download-only -qq pugixml)
  "${sudo_cmd[@]}" mkdir -p "$pugixml_dir"
  "${sudo_cmd[@]}" tar -xzf "$work"/pugixml_*.orig.tar.gz -C "$pugixml_dir" --strip-components=1
  echo "pugixml sources in $pugixml_dir"
fi

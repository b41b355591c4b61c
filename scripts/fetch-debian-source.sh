#!/usr/bin/env bash
# Downloads a Debian 12 source package (its .dsc, original tarball and Debian changes) into
# FOLDER, through a source list, package lists and a cache of its own: the machine's apt
# configuration and its package cache stay untouched.
# Usage: fetch-debian-source.sh PACKAGE[=VERSION] FOLDER
set -euo pipefail
package=$1 folder=$2

apt_dir=$(mktemp -d)
trap 'rm -rf "$apt_dir"' EXIT
chmod 755 "$apt_dir"
mkdir -p "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial" "$folder"
cat > "$apt_dir/deb-src.sources" <<SOURCES
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: bookworm
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
SOURCES
apt_opts=(-o Dir::Etc::SourceList=/dev/null -o "Dir::Etc::SourceParts=$apt_dir"
          -o "Dir::State::Lists=$apt_dir/lists" -o "Dir::Cache=$apt_dir/cache" -o APT::Sandbox::User=root)
apt-get "${apt_opts[@]}" update -qq
(cd "$folder" && apt-get "${apt_opts[@]}" source --download-only -qq "$package")

#!/usr/bin/env bash
# Builds and installs net-snmp's SNMP library and agent library for 64-bit Windows (MinGW-w64)
# from Debian's own net-snmp source package: what gw48153-sim.exe links for the twin (--run).
# Static libraries and their headers only: no programs, no Perl, no MIB files, and of the
# agent's MIB modules only the mini agent's (access control, SNMPv3 users, the SNMP group).
# Done once per machine: a stamp in the prefix names the source version and recipe, and the
# build is skipped while it matches. Takes about a minute. Run as root or with sudo.
#   scripts/install-windows-netsnmp.sh [--check]
set -euo pipefail

netsnmp_source_version=5.9.3+dfsg-2+deb12u1
# Raise when the configuration below changes, so machines rebuild.
netsnmp_recipe=6
prefix=${MOSAICOR_WINDOWS_NETSNMP_PREFIX:-/opt/mosaicor-netsnmp-mingw64}
stamp="$prefix/mosaicor-netsnmp-stamp"
stamp_text="net-snmp $netsnmp_source_version recipe $netsnmp_recipe"
here=$(cd "$(dirname "$0")" && pwd)

source "$here/windows-build-stamp.sh"
stamp_check net-snmp "$stamp" "$stamp_text" "$prefix" "${1:-}"

work=$(mktemp -d /var/tmp/mosaicor-netsnmp-build.XXXXXX)
trap 'rm -rf "$work"' EXIT
chmod 755 "$work"

"$here/fetch-debian-source.sh" "net-snmp=$netsnmp_source_version" "$work"
dpkg-source -x "$work/net-snmp_$netsnmp_source_version.dsc" "$work/src" > /dev/null
# net-snmp's own crypto (used where there is no OpenSSL) has AES, but only the OpenSSL path
# encrypts with it: without the patch an AES user's requests are dropped as unreadable.
patch -d "$work/src" -p1 < "$here/net-snmp-windows.patch" > /dev/null

# The crypto is net-snmp's own (Debian has no OpenSSL for Windows): MD5 and SHA-1 keys,
# DES and AES privacy, as the gateway offers. The twin reads no configuration or MIB file
# (numeric OIDs only):
# the paths below are never used, but must not point into the build folder.
configure_args=(--host=x86_64-w64-mingw32 --build=x86_64-linux-gnu --prefix="$prefix"
  --with-defaults --enable-mini-agent --disable-applications --disable-manuals --disable-scripts
  --disable-mibs --disable-mib-loading --disable-perl-cc-checks --without-perl-modules --disable-embedded-perl
  --with-openssl=internal --with-transports=UDP --disable-shared --enable-static
  --without-rpm --without-pcre --without-nl --with-logfile=none
  --with-persistent-directory=C:/ProgramData/mosaicor-snmp
  CC=x86_64-w64-mingw32-gcc-posix)

start=$SECONDS
(cd "$work/src" && nice -n 19 ./configure "${configure_args[@]}") > "$work/configure.log" 2>&1 ||
  { tail -50 "$work/configure.log"; exit 1; }
configured=$SECONDS
echo "net-snmp for Windows: configured in $((configured - start)) s"
for folder in snmplib agent; do
  nice -n 19 make -C "$work/src/$folder" -j"$(nproc)" > "$work/make-$folder.log" 2>&1 ||
    { tail -50 "$work/make-$folder.log"; exit 1; }
done
built=$SECONDS
echo "net-snmp for Windows: built in $((built - configured)) s"
"${sudo_cmd[@]}" make -C "$work/src" installheaders installlibs > "$work/install.log" 2>&1 ||
  { tail -50 "$work/install.log"; exit 1; }
stamp_write net-snmp "$stamp" "$stamp_text" "$prefix"

# Sourced by install-windows-qt.sh and install-windows-netsnmp.sh: a library built for Windows
# once per machine. A stamp file in its prefix names the source version and recipe, and the
# build is skipped while it matches.

sudo_cmd=()
[ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)

# stamp_check NAME STAMP TEXT PREFIX [--check]: ends the script (status 0) when STAMP holds
# TEXT; with --check, which only says whether the library is there, also when it does not
# (status 1). Otherwise returns, and the build goes on.
stamp_check() {
  if [ -f "$2" ] && [ "$(cat "$2")" = "$3" ]; then
    echo "$1 for Windows: $3 in $4"
    exit 0
  fi
  if [ "${5:-}" = --check ]; then
    echo "No $1 for Windows ($3) in $4"
    exit 1
  fi
}

# stamp_write NAME STAMP TEXT PREFIX: after the install, so the next run skips the build.
stamp_write() {
  echo "$3" | "${sudo_cmd[@]}" tee "$2" > /dev/null
  echo "$1 for Windows: $3 installed in $4 ($(du -sh "$4" | cut -f1))"
}

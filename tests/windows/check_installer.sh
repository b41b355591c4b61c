#!/usr/bin/env bash
# The Windows installer (scripts/package-windows.sh) under Wine: a silent install for this
# user into a temporary folder (program files, per-user workspace marker, Start-menu entries,
# the user's uninstall entry), the installed programs run from there and keep the user's files
# in %APPDATA%\Mosaicor (the program folder gets nothing new), a silent uninstall removes what
# it installed and leaves the user's files; then the same for all users (/ALLUSERS).
# Usage: check_installer.sh INSTALLER PROJECT_FOLDER
# Exit 77 (skipped) when there is no installer.
set -euo pipefail
installer=$1 project=$2

if [ ! -f "$installer" ]; then
  echo "no installer $installer: scripts/package-windows.sh makes it"
  exit 77
fi

failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
check() {  # what, then a command that must succeed
  local what=$1
  shift
  if "$@"; then echo "ok: $what"; else fail "$what"; fi
}

tmp=$(mktemp -d)
key='Software\Microsoft\Windows\CurrentVersion\Uninstall\Mosaicor'
installed=()
cleanup() {
  # An install a failed check left behind is removed, so the Wine folder stays clean.
  for dir in "${installed[@]}"; do
    if [ -f "$dir/Uninstall.exe" ]; then wine "$dir/Uninstall.exe" /S /ALLUSERS "_?=$(win "$dir")" >/dev/null 2>&1 || true; fi
  done
  wine reg delete "HKCU\\$key" /f >/dev/null 2>&1 || true
  wine reg delete "HKLM\\$key" /f >/dev/null 2>&1 || true
  rm -rf "${user_menu:-}" "${common_menu:-}"
  rm -rf "$tmp"
}
trap cleanup EXIT

win() { winepath -w "$1" 2>/dev/null; }
# Runs a Windows command line with APPDATA set to the test's own folder (a batch file: Wine
# quotes arguments for cmd in a way cmd does not read back).
with_appdata() {
  printf '@set "APPDATA=%s"\r\n@%s\r\n' "$(win "$appdata")" "$1" > "$tmp/run.bat"
  wine cmd /c "$(win "$tmp/run.bat")" | tr -d '\r'
}
unix_path() { winepath -u "$1" 2>/dev/null; }
has_key() { wine reg query "$1\\$key" >/dev/null 2>&1; }
no_key() { ! has_key "$1"; }
key_value() { wine reg query "$1\\$key" /v "$2" 2>/dev/null | tr -d '\r' | sed -n "s/^ *$2 *REG_[A-Z]* *//p"; }
# The uninstaller runs from a copy of itself in the temporary folder and returns at once:
# wait (30 s at most) until the program folder lost its programs.
wait_uninstalled() {
  for _ in $(seq 150); do [ -e "$1/mosaicor-cli.exe" ] || [ -e "$1/Uninstall.exe" ] || return 0; sleep 0.2; done
  return 1
}

user_menu=$(unix_path "$(wine cmd /c echo '%APPDATA%' | tr -d '\r')")/Microsoft/Windows/Start\ Menu/Programs/Mosaicor
common_menu=$(unix_path "$(wine cmd /c echo '%ProgramData%' | tr -d '\r')")/Microsoft/Windows/Start\ Menu/Programs/Mosaicor
shipped=(mosaicor-cli.exe TCP_48153_Update.exe gw48153-sim.exe README.txt LANGUAGE/Deutsch.lng LANGUAGE/Italiano.lng
         per_user_workspace Uninstall.exe)

# --- For this user: no administrator, %LOCALAPPDATA%\Programs by default (here /D=).
dir=$tmp/user/Mosaicor
installed+=("$dir")
wine "$installer" /S "/D=$(win "$tmp/user")\\Mosaicor"
for file in "${shipped[@]}"; do
  [ -f "$dir/$file" ] || fail "the install lacks $file"
done
[ -d "$dir/MASTER" ] || fail "the install lacks MASTER"
# A shortcut holds its paths and arguments in UTF-16: without the zero bytes, ASCII paths read.
link_has() { [ -f "$1" ] && tr -d '\0' < "$1" | grep -qaF "$2"; }
check "Start-menu entry: a command prompt with the programs on its path" \
  link_has "$user_menu/Mosaicor command prompt.lnk" "set \"PATH=$(win "$dir");%PATH%\""
if [ -f "$dir/mosaicor.exe" ]; then
  check "Start-menu entry: Mosaicor" link_has "$user_menu/Mosaicor.lnk" "$(win "$dir")\\mosaicor.exe"
fi
check "the user's uninstall entry" has_key HKCU
check "the uninstall entry names the folder" test "$(key_value HKCU InstallLocation)" = "$(win "$dir")"
check "no entry for all users" no_key HKLM

# The installed programs run from their folder; their workspace is the user's (APPDATA set
# to a folder of this test), and the program folder gets no file.
before=$(cd "$dir" && find . | sort)
version=$(wine "$dir/mosaicor-cli.exe" --version | tr -d '\r')
check "mosaicor-cli.exe --version from the installed folder ($version)" test -n "$version"
cp -r "$project" "$tmp/Plant"
check "mosaicor-cli.exe compile from the installed folder" \
  bash -c "wine '$dir/mosaicor-cli.exe' compile '$(win "$tmp/Plant")' >/dev/null && test -s '$tmp/Plant/bin/bank1.bin'"
appdata=$tmp/appdata
mkdir -p "$appdata"
fields=$(with_appdata "\"$(win "$dir")\\mosaicor-cli.exe\" update \"$(win "$tmp/Plant")\" --address 192.168.2.205 --dry-run")
check "the firmware images come from the user's MASTER" grep -qF "$(win "$appdata")\\Mosaicor\\MASTER\\" <<<"$fields"
check "the shipped languages are copied into the user's folder" test -f "$appdata/Mosaicor/LANGUAGE/Deutsch.lng"
check "the program folder got no file" test "$before" = "$(cd "$dir" && find . | sort)"

# The user's files: a project in the workspace, a firmware image put into the program folder.
mkdir -p "$appdata/Mosaicor/PROJECTS/Mine"
cp "$project/ParGen.xml" "$appdata/Mosaicor/PROJECTS/Mine/"
echo image > "$dir/MASTER/Sim48153_IP.sim"
with_appdata "\"$(win "$dir")\\Uninstall.exe\" /S"
check "the uninstall ends" wait_uninstalled "$dir"
for file in "${shipped[@]}"; do
  [ ! -e "$dir/$file" ] || fail "the uninstall left $file"
done
check "the uninstall leaves the user's project" test -f "$appdata/Mosaicor/PROJECTS/Mine/ParGen.xml"
check "the uninstall leaves the user's languages" test -f "$appdata/Mosaicor/LANGUAGE/Deutsch.lng"
check "the uninstall leaves a file the user put into the program folder" test -f "$dir/MASTER/Sim48153_IP.sim"
check "the Start-menu entries are gone" test ! -e "$user_menu"
check "the uninstall entry is gone" no_key HKCU

# --- For all users (/ALLUSERS, as an administrator: Wine's user is one).
dir=$tmp/all/Mosaicor
installed+=("$dir")
wine "$installer" /ALLUSERS /S "/D=$(win "$tmp/all")\\Mosaicor"
check "/ALLUSERS installs" test -f "$dir/mosaicor-cli.exe"
check "/ALLUSERS: the common Start-menu entry" test -f "$common_menu/Mosaicor command prompt.lnk"
check "/ALLUSERS: the computer's uninstall entry" has_key HKLM
check "/ALLUSERS: its uninstaller is asked for all users" grep -q "/ALLUSERS /S" <<<"$(key_value HKLM QuietUninstallString)"
wine "$dir/Uninstall.exe" /ALLUSERS /S
check "/ALLUSERS: the uninstall ends" wait_uninstalled "$dir"
check "/ALLUSERS: the common Start-menu entries are gone" test ! -e "$common_menu"
check "/ALLUSERS: the uninstall entry is gone" no_key HKLM

[ $failures -eq 0 ] && echo "the installer installs, runs and uninstalls as it should"
exit $((failures > 0))

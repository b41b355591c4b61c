#!/usr/bin/env bash
# Checks the Debian package that scripts/package-deb.sh made: what it declares, what it
# holds (lintian finds no error or warning; documents, manual pages, hardening, AppStream
# entry, tab completion), and that its programs run from a tree unpacked with dpkg -x: the packaged
# mosaicor-cli compiles a project into the same banks as the build's own, and the packaged
# programs keep each user's workspace in that user's folder.
# Usage: check_deb.sh PACKAGE_FOLDER REFERENCE_CLI PROJECT_FOLDER
# Exit 77 (skipped) when the folder holds no package.
set -euo pipefail
package_dir=$1 reference_cli=$2 project=$3

shopt -s nullglob
debs=("$package_dir"/mosaicor_*.deb)
if [ ${#debs[@]} -eq 0 ]; then
  echo "no package in $package_dir: scripts/package-deb.sh makes it (scripts/test.sh runs it first)"
  exit 77
fi
[ ${#debs[@]} -eq 1 ] || { echo "more than one package in $package_dir: ${debs[*]}"; exit 1; }
deb=${debs[0]}
echo "checking $deb"

failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# What the package declares: the libraries the programs link (dpkg-shlibdeps) and Qt's window
# system plug-ins, which no link names.
dpkg-deb --info "$deb"
depends=$(dpkg-deb --field "$deb" Depends)
names=$(sed 's/ ([^)]*)//g' <<<"$depends" | tr -d ' ' | tr ',' '\n')
for package in libc6 libstdc++6 libpugixml1v5 libsnmp40 libqt6core6 libqt6gui6 libqt6widgets6 qt6-qpa-plugins; do
  grep -qxF "$package" <<<"$names" || fail "Depends lacks $package: $depends"
done
[ "$(dpkg-deb --field "$deb" Package)" = mosaicor ] || fail "package name"

root=$tmp/root
dpkg -x "$deb" "$root"
program_dir=$root/usr/lib/mosaicor

# One program folder with every program and the language files; links on the path.
for program in mosaicor mosaicor-cli TCP_48153_Update gw48153-sim; do
  [ -x "$program_dir/$program" ] || fail "$program missing in /usr/lib/mosaicor"
  [ "$(readlink -f "$root/usr/bin/$program")" = "$(readlink -f "$program_dir/$program")" ] ||
    fail "/usr/bin/$program does not lead to the program folder"
done
source_languages=$(dirname "$0")/../../languages
for file in "$source_languages"/*.lng "$source_languages"/*.bmp; do
  cmp -s "$file" "$program_dir/LANGUAGE/$(basename "$file")" || fail "LANGUAGE/$(basename "$file") not shipped as it is"
done

# The menu entry and its icon.
desktop=$root/usr/share/applications/mosaicor.desktop
desktop-file-validate "$desktop" || fail "desktop entry not valid"
grep -qx 'Exec=mosaicor' "$desktop" || fail "desktop entry does not start mosaicor"
grep -qx 'Icon=mosaicor' "$desktop" || fail "desktop entry names another icon"
for icon in scalable/apps/mosaicor.svg 256x256/apps/mosaicor.png; do
  [ -s "$root/usr/share/icons/hicolor/$icon" ] || fail "icon $icon missing"
done

# Debian's own checks of a package: no error and no warning.
lintian --fail-on error,warning --tag-display-limit 0 "$deb" || fail "lintian finds errors or warnings"

# The package's documents: the copyright, a changelog whose last entry is this version, and
# a manual page for each program that man renders without a complaint.
doc=$root/usr/share/doc/mosaicor
grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' "$doc/copyright" ||
  fail "no machine-readable copyright"
version=$(dpkg-deb --field "$deb" Version)
[ "$(zcat "$doc/changelog.gz" | head -1)" = "mosaicor ($version) stable; urgency=medium" ] ||
  fail "the changelog's last entry is not version $version"
for field in Maintainer Homepage; do
  value=$(dpkg-deb --field "$deb" $field)
  case $value in *example.*|'') fail "$field is no real one: '$value'" ;; esac
done
for program in mosaicor mosaicor-cli TCP_48153_Update gw48153-sim; do
  page=$root/usr/share/man/man1/$program.1.gz
  [ -s "$page" ] || { fail "no manual page of $program"; continue; }
  complaints=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$page" 2>&1 >"$tmp/page.txt") ||
    fail "man cannot show the page of $program"
  [ -z "$complaints" ] || fail "man complains about the page of $program: $complaints"
  grep -Eq "^ *$program +- " "$tmp/page.txt" || fail "the page of $program does not name it"
  grep -qx DESCRIPTION "$tmp/page.txt" || fail "the page of $program holds no --help"
done
# mosaicor-cli's page holds every command's own --help.
cli_page=$(zcat "$root/usr/share/man/man1/mosaicor-cli.1.gz")
for line in '^\.SS compile$' '^\.SS update$' 'mosaicor-cli update .*PROJECT_DIR' '--dry-run'; do
  grep -q -- "$line" <<<"$cli_page" || fail "the page of mosaicor-cli lacks $line"
done

# The release programs carry Debian's hardening: position-independent, relocations read-only
# and bound at start, stack protector, and fortified functions in use (the updater makes no
# call that fortifying can check).
for program in mosaicor mosaicor-cli TCP_48153_Update gw48153-sim; do
  file=$program_dir/$program
  readelf -h "$file" | grep -q 'Type: *DYN' || fail "$program is not position-independent"
  readelf -lW "$file" | grep -q GNU_RELRO || fail "$program has no read-only relocations"
  readelf -dW "$file" | grep -q 'FLAGS.*\bNOW\b' || fail "$program does not bind at start"
  symbols=$(readelf --dyn-syms -W "$file")
  grep -q '__stack_chk_fail' <<<"$symbols" || fail "$program has no stack protector"
  [ "$program" = TCP_48153_Update ] || grep -q '__[a-z_]*_chk@' <<<"$symbols" || fail "$program uses no fortified function"
done

# Software centres: the AppStream entry is valid and names the menu entry.
metainfo=("$root"/usr/share/metainfo/*.metainfo.xml)
if [ -f "${metainfo[0]}" ]; then
  appstreamcli validate --no-net --pedantic "${metainfo[0]}" || fail "AppStream entry not valid"
  grep -q '<launchable type="desktop-id">mosaicor.desktop</launchable>' "${metainfo[0]}" ||
    fail "AppStream entry does not name the menu entry"
else
  fail "no AppStream entry"
fi

# Tab completion of mosaicor-cli: its commands, then the options of the program and of a
# command, all from the packaged program.
completion=$root/usr/share/bash-completion/completions/mosaicor-cli
complete_words() {
  PATH=$root/usr/bin:$PATH bash -c 'source "$1"; shift; COMP_WORDS=("$@"); COMP_CWORD=$(($# - 1))
    _mosaicor_cli; printf "%s\n" "${COMPREPLY[@]}"' completion "$completion" "$@"
}
[ -f "$completion" ] || fail "no bash completion of mosaicor-cli"
commands=$(complete_words mosaicor-cli '')
for command in compile validate mib update report discover; do
  grep -qx "$command" <<<"$commands" || fail "completion lacks the command $command: $commands"
done
[ "$(complete_words mosaicor-cli comp)" = compile ] || fail "completion of 'comp' is not compile"
grep -qx -- --help <<<"$(complete_words mosaicor-cli --)" || fail "completion lacks the program's --help"
update_options=$(complete_words mosaicor-cli update /some/project --)
for option in --address --dry-run --help; do
  grep -qx -- "$option" <<<"$update_options" || fail "completion lacks update $option: $update_options"
done

# The packaged compiler gives the banks of the build's own.
cp -r "$project" "$tmp/packaged"
cp -r "$project" "$tmp/reference"
"$root/usr/bin/mosaicor-cli" compile "$tmp/packaged" || fail "packaged mosaicor-cli compile"
"$reference_cli" compile "$tmp/reference" >/dev/null || fail "reference mosaicor-cli compile"
for bank in bank1.bin bank2.bin; do
  [ -s "$tmp/packaged/bin/$bank" ] || fail "no $bank"
  cmp "$tmp/packaged/bin/$bank" "$tmp/reference/bin/$bank" || fail "$bank differs from the build's"
done

# Per-user workspace: the package's folder stays as shipped, each user gets MASTER, PROJECTS,
# LANGUAGE (with the shipped languages) and Mosaicor.xml in their own folder.
export HOME=$tmp/home XDG_DATA_HOME=$tmp/data
user=$XDG_DATA_HOME/mosaicor
"$root/usr/bin/mosaicor-cli" update "$tmp/packaged" --address 127.0.0.2 --dry-run >"$tmp/update.txt" ||
  fail "packaged mosaicor-cli update --dry-run"
grep -qx "$user/MASTER/Sim48153_IP.sim" "$tmp/update.txt" || fail "update takes the firmware image from elsewhere: $(cat "$tmp/update.txt")"
cmp -s "$program_dir/LANGUAGE/Deutsch.lng" "$user/LANGUAGE/Deutsch.lng" || fail "shipped languages not in the user's LANGUAGE"

# The desktop program starts (offscreen) and sets up the user's folder; it runs until stopped.
status=0
QT_QPA_PLATFORM=offscreen timeout 5 "$root/usr/bin/mosaicor" || status=$?
[ "$status" -eq 124 ] || fail "desktop program ended by itself with $status"
for folder in MASTER PROJECTS LANGUAGE; do
  [ -d "$user/$folder" ] || fail "desktop program made no $folder in the user's folder"
done
for file in "$program_dir"/*; do
  case $(basename "$file") in
    mosaicor | mosaicor-cli | TCP_48153_Update | gw48153-sim | LANGUAGE | per_user_workspace) ;;
    *) fail "the programs wrote $(basename "$file") into the program folder" ;;
  esac
done
"$root/usr/bin/gw48153-sim" --help >/dev/null || fail "gw48153-sim does not start"

[ "$failures" -eq 0 ] || { echo "$failures check(s) failed"; exit 1; }
echo "package checks passed"

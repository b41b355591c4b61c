#!/usr/bin/env bash
# The Windows programs (run under Wine) against the Linux build's: mosaicor-cli.exe compiles a
# project into the same bytes as mosaicor-cli, and an update started by mosaicor-cli.exe (its
# TCP_48153_Update.exe) reaches the Linux gw48153-sim on 127.0.0.x and stores the banks intact.
# Usage: check_against_linux.sh LINUX_BIN WINDOWS_BIN PROJECT_FOLDER [WINDOWS_ZIP]
# With a zip that exists, its programs (unpacked) are the ones checked.
# Exit 77 (skipped) when the Linux programs are not built.
set -euo pipefail
linux_bin=$1 windows_bin=$2 project=$3 zip=${4:-}

for program in mosaicor-cli gw48153-sim; do
  if [ ! -x "$linux_bin/$program" ]; then
    echo "no Linux $program in $linux_bin: build the debug preset first (scripts/test.sh does)"
    exit 77
  fi
done

failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

tmp=$(mktemp -d)
sim_pid=
cleanup() {
  [ -n "$sim_pid" ] && kill "$sim_pid" 2>/dev/null && wait "$sim_pid" 2>/dev/null
  rm -rf "$tmp"
}
trap cleanup EXIT

if [ -n "$zip" ] && [ -f "$zip" ]; then
  unzip -q "$zip" -d "$tmp/zip"
  built_bin=$windows_bin
  windows_bin=$(dirname "$(find "$tmp/zip" -name mosaicor-cli.exe | head -1)")
  shipped=(TCP_48153_Update.exe gw48153-sim.exe README.txt LANGUAGE/Deutsch.lng LANGUAGE/Italiano.lng)
  # The desktop program is built where Qt for Windows is.
  [ -f "$built_bin/mosaicor.exe" ] && shipped+=(mosaicor.exe)
  for file in "${shipped[@]}"; do
    [ -f "$windows_bin/$file" ] || fail "the zip lacks $file"
  done
  [ -d "$windows_bin/MASTER" ] && [ -z "$(ls -A "$windows_bin/MASTER")" ] || fail "the zip lacks an empty MASTER"
  echo "checking the programs of $(basename "$zip")"
else
  echo "checking the programs of $windows_bin (no zip)"
fi

# The same project compiled by both builds.
cp -r "$project" "$tmp/linux"
cp -r "$project" "$tmp/windows"
"$linux_bin/mosaicor-cli" compile "$tmp/linux" >/dev/null
wine "$windows_bin/mosaicor-cli.exe" compile "$tmp/windows" >/dev/null
for bank in bank1.bin bank2.bin; do
  if cmp "$tmp/linux/bin/$bank" "$tmp/windows/bin/$bank"; then
    echo "$bank: identical ($(stat -c %s "$tmp/linux/bin/$bank") bytes)"
  else
    fail "$bank differs between the Linux and the Windows build"
  fi
done

# An update from Windows to the Linux simulator, on an address of its own.
address=127.0.$((RANDOM % 200 + 20)).$((RANDOM % 200 + 20))
mkdir -p "$tmp/store"
"$linux_bin/gw48153-sim" --address "$address" --port 2007 --store "$tmp/store" --lifetime 60 \
  >"$tmp/sim.log" 2>&1 &
sim_pid=$!
for _ in $(seq 50); do grep -q listening "$tmp/sim.log" && break; sleep 0.1; done
grep -q listening "$tmp/sim.log" || { cat "$tmp/sim.log"; fail "the Linux simulator did not start"; exit 1; }
if output=$(timeout 120 wine "$windows_bin/mosaicor-cli.exe" update "$tmp/windows" --address "$address" \
              --no-firmware --no-read-firmware 2>&1); then
  echo "$output" | tail -3
else
  echo "$output"
  fail "mosaicor-cli.exe update to the Linux simulator failed"
fi
# The store keeps the pair in force in the generation folder that banks.current names.
generation="$tmp/store/banks.$(tr -d '[:space:]' <"$tmp/store/banks.current" 2>/dev/null || true)"
for bank in bank1.bin bank2.bin; do
  cmp -s "$generation/$bank" "$tmp/windows/bin/$bank" || fail "$bank not stored intact"
done

[ $failures -eq 0 ] && echo "Windows and Linux programs agree"
exit $((failures > 0))

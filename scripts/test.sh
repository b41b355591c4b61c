#!/usr/bin/env bash
# What CI runs: the Linux part (scripts/test-linux.sh: the sanitizer build, the Debian package
# and every test), then the Windows part (scripts/test-windows.sh: the cross build, its zip and
# its tests under Wine). Each part runs whatever the other's outcome and gets a verdict line of
# its own at the end; the exit status fails when either part failed.
set -uo pipefail
cd "$(dirname "$0")/.."

verdicts=()
failed=0
for part in linux windows; do
  name=$([ "$part" = linux ] && echo Linux || echo Windows)
  echo "=== $name part (scripts/test-$part.sh)"
  if scripts/test-"$part".sh; then
    verdicts+=("$name part: passed")
  else
    status=$?
    verdicts+=("$name part: FAILED (exit status $status; its output above, after \"=== $name part\")")
    failed=1
  fi
done

echo
for verdict in "${verdicts[@]}"; do echo "$verdict"; done
exit "$failed"

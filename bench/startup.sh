#!/usr/bin/env bash
# Start-up of the desktop program: time from starting `mosaicor` to its main window shown
# (first painting), and the peak memory of a run that shows the main window and closes it.
# Targets: under 300 ms and under 80 MB. Usage: bench/startup.sh [build folder] [runs]
# The build folder should be a release build (default build/release); each run starts in
# a fresh program folder, under Xvfb (a real X server) and with the offscreen platform.
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build/release}"
runs="${2:-10}"
[ -f "$build/CMakeCache.txt" ] || cmake --preset release -B "$build"
cmake --build "$build" -j2 --target mosaicor-startup-probe >/dev/null

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
# The program with a probe that reports its first painting (bench/startup/startup_probe.cpp).
cp "$build/bin/mosaicor-startup-probe" "$work/mosaicor"

cat >"$work/measure.sh" <<'INNER'
#!/usr/bin/env bash
# Runs the program `runs` times; prints one line per run: milliseconds to shown, peak KB.
set -euo pipefail
work="$1"; runs="$2"
for i in $(seq "$runs"); do
  rm -rf "$work/folder"; mkdir "$work/folder"; cp "$work/mosaicor" "$work/folder/"
  start_us="${EPOCHREALTIME/./}"
  out="$(/usr/bin/time -v "$work/folder/mosaicor" 2>"$work/time.txt")"
  shown_ms="$(sed -n 's/.*at epoch \([0-9]*\) ms.*/\1/p' <<<"$out")"
  peak_kb="$(sed -n 's/.*Maximum resident set size (kbytes): \([0-9]*\).*/\1/p' "$work/time.txt")"
  echo "$(( shown_ms - start_us / 1000 )) $peak_kb"
done
INNER
chmod +x "$work/measure.sh"

report() {
  sort -n | awk -v label="$1" '
    { ms[NR] = $1; kb[NR] = $2; if ($2 > peak) peak = $2 }
    END { printf "%-10s runs %d  shown: min %d ms, median %d ms, max %d ms  peak memory: %.1f MB\n",
                 label, NR, ms[1], ms[int((NR + 1) / 2)], ms[NR], peak / 1024 }'
}

echo "mosaicor start-up ($build, $runs runs each)"
QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1280x1024x24" "$work/measure.sh" "$work" "$runs" | report "Xvfb"
QT_QPA_PLATFORM=offscreen "$work/measure.sh" "$work" "$runs" | report "offscreen"

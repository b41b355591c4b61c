#!/usr/bin/env bash
# Start-up and exit of the desktop program against a bare Qt Widgets window, paired in one
# run: the time from starting the process to its main window's first painting, the time
# from the window's close to the end of the process, and the peak memory. The two programs
# run in turn, each in a fresh program folder, under Xvfb (a real X server) and with the
# offscreen platform. Targets: start-up at most 1.3x the bare window's under Xvfb, under
# 300 ms and 80 MB.
# Usage: bench/startup.sh [build folder] [runs]
# The build folder is a release build with the benchmarks (default build/bench, preset
# bench). MOSAICOR_PROBE=FILE times another build's mosaicor-startup-probe instead (a
# before-and-after comparison with the same yardstick).
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build/bench}"
runs="${2:-20}"
[ -f "$build/CMakeCache.txt" ] || cmake --preset bench -B "$build" -DMOSAICOR_BUILD_TESTS=OFF
cmake --build "$build" -j2 --target mosaicor-startup-probe bare-window-probe >/dev/null

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
# The programs with a probe that reports the first painting and the close
# (bench/startup/first_paint_reporter.h).
cp "${MOSAICOR_PROBE:-$build/bin/mosaicor-startup-probe}" "$work/mosaicor"
cp "$build/bin/bare-window-probe" "$work/bare"

cat >"$work/measure.sh" <<'INNER'
#!/usr/bin/env bash
# Runs the bare window and the program in turn `runs` times; one line per run:
# program, milliseconds to shown, milliseconds from close to the process's end, peak KB.
set -euo pipefail
work="$1"; runs="$2"
for i in $(seq "$runs"); do
  for program in bare mosaicor; do
    rm -rf "$work/folder"; mkdir "$work/folder"; cp "$work/$program" "$work/folder/"
    start_us="${EPOCHREALTIME/./}"
    out="$(/usr/bin/time -v "$work/folder/$program" 2>"$work/time.txt")"
    end_us="${EPOCHREALTIME/./}"
    shown_ms="$(sed -n 's/^main window shown after .*at epoch \([0-9]*\) ms.*/\1/p' <<<"$out")"
    closing_ms="$(sed -n 's/^closing at epoch \([0-9]*\) ms.*/\1/p' <<<"$out")"
    # A probe of an older build says only when it was shown; it closes right after.
    closing_ms="${closing_ms:-$shown_ms}"
    peak_kb="$(sed -n 's/.*Maximum resident set size (kbytes): \([0-9]*\).*/\1/p' "$work/time.txt")"
    echo "$program $(( shown_ms - start_us / 1000 )) $(( end_us / 1000 - closing_ms )) $peak_kb"
  done
done
INNER
chmod +x "$work/measure.sh"

report() {
  awk -v label="$1" '
    function median(a, n,   i, j, t) {
      for (i = 2; i <= n; i++) { t = a[i]; for (j = i - 1; j >= 1 && a[j] > t; j--) a[j + 1] = a[j]; a[j + 1] = t }
      return n % 2 ? a[(n + 1) / 2] : (a[n / 2] + a[n / 2 + 1]) / 2
    }
    { n[$1]++; shown[$1, n[$1]] = $2; gone[$1, n[$1]] = $3; if ($4 > peak[$1]) peak[$1] = $4 }
    END {
      for (p in n) {
        delete s; delete g
        for (i = 1; i <= n[p]; i++) { s[i] = shown[p, i]; g[i] = gone[p, i] }
        ms[p] = median(s, n[p]); ex[p] = median(g, n[p])
        printf "%-10s %-9s runs %d  shown: median %d ms  exit after close: median %d ms  peak memory: %.1f MB\n",
               label, p, n[p], ms[p], ex[p], peak[p] / 1024
      }
      printf "%-10s mosaicor / bare window: start-up %.2fx, exit %+d ms\n", label, ms["mosaicor"] / ms["bare"],
             ex["mosaicor"] - ex["bare"]
    }'
}

echo "mosaicor start-up and exit against a bare Qt window (${MOSAICOR_PROBE:-$build}, $runs runs each)"
QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1366x768x24" "$work/measure.sh" "$work" "$runs" | report "Xvfb"
QT_QPA_PLATFORM=offscreen "$work/measure.sh" "$work" "$runs" | report "offscreen"

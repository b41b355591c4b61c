# Sourced by the gateway twin's benchmark scripts (run from the source folder): the programs
# they start, a work folder, and the end of every process they leave running.
#   twin_bench_prologue BIN_DIR NAME
# sets `bin` to BIN_DIR (default build/release/bin, gw48153-sim and mosaicor-cli built with
# the release preset when missing) and `work` to a fresh /tmp/mosaicor-NAME.XXXXXX; every
# process id added to `pids` is ended, and the work folder removed (kept with KEEP_WORK=1, for
# a look at the twin's log), when the script exits.

twin_bench_cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  wait 2>/dev/null || true
  [ -n "${KEEP_WORK:-}" ] || rm -rf "$work"
}

twin_bench_prologue() {
  bin=${1:-build/release/bin}
  if [ ! -x "$bin/gw48153-sim" ] || [ ! -x "$bin/mosaicor-cli" ]; then
    cmake --preset release >/dev/null
    cmake --build --preset release --target gw48153-sim mosaicor-cli
  fi
  bin=$(realpath "$bin")
  work=$(mktemp -d "/tmp/mosaicor-$2.XXXXXX")
  pids=()
  trap twin_bench_cleanup EXIT
}

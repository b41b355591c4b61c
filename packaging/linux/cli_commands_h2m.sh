#!/usr/bin/env bash
# Writes help2man's extra section COMMANDS for mosaicor-cli's manual page: each command's
# own --help, in the order the program lists them (found as its bash completion finds them).
# Usage: cli_commands_h2m.sh MOSAICOR_CLI OUTPUT
set -euo pipefail
cli=$1 output=$2
source "$(dirname "$0")/mosaicor-cli.bash-completion"
{
  echo "[COMMANDS]"
  "$cli" --help | _mosaicor_cli_help_commands | while read -r command; do
    echo ".SS $command"
    echo ".nf"
    # Backslashes and lines that start with a dot or a quote would be taken as roff.
    "$cli" "$command" --help | sed -e 's/\\/\\e/g' -e "s/^\\([.']\\)/\\\\\\&\\1/"
    echo ".fi"
  done
} >"$output"

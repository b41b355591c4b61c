#!/bin/sh
# Writes languages/English.lng from the built-in English texts, as `mosaicor-cli texts`
# prints them, so English stands on the language page beside the other languages. Run it
# after adding or changing a text entry (tests/core/texts/shipped_languages_test.cpp says
# when the file is behind):
#   scripts/make-english-language-file.sh [path of mosaicor-cli]
set -eu
cd "$(dirname "$0")/.."
cli=${1:-build/debug/bin/mosaicor-cli}
out=languages/English.lng
"$cli" texts | awk -F '\t' '
  BEGIN {
    printf "\357\273\277; Mosaicor language file: English (the built-in texts)\r\n"
    printf "; One entry a line: STRnnnn = text (the number is the text'"'"'s index). A text that\r\n"
    printf "; begins or ends with blanks is written between two pilcrows (\302\266) to keep them.\r\n\r\n"
  }
  {
    text = substr($0, length($1) + 2)
    if (text == " ") next  # a free slot
    if (text ~ /^ / || text ~ / $/) text = "\302\266" text "\302\266"
    printf "STR%04d = %s\r\n", $1, text
  }' > "$out.tmp"
mv "$out.tmp" "$out"

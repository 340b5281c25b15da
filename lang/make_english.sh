#!/bin/sh
# Regenerates English.lng from the built-in texts: uc51820-cli strings, without the entries that
# are a single blank (so that texts added to the program later are not hidden by blanks).
# Usage: lang/make_english.sh path/to/uc51820-cli
set -e
cli="$1"
out="$(dirname "$0")/English.lng"
{
    printf '\357\273\277; UC51820 configurator - English texts (UTF-8). One line per entry: STR <n> =\302\266text\302\266\r\n'
    blank="$(printf ' =\302\266 \302\266\r')"
    "$cli" strings | tail -c +4 | grep -v -F -e "$blank"
} > "$out.tmp"
mv "$out.tmp" "$out"

#!/bin/bash
# scripts/check-layers on a small tree of its own: an include that the list does not
# allow fails, even from a higher folder into a lower one, and so does a folder the
# list does not know; the includes it allows pass.
set -u
script=${1:?usage: layers_test.sh CHECK-LAYERS}
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT
failures=0

check() {  # name, expected status, expected text on standard error ("" for none)
    local name=$1 status=$2 text=$3 out rc
    out=$(python3 "$script" "$tree" 2>&1 >/dev/null)
    rc=$?
    if [ "$rc" != "$status" ] || { [ -n "$text" ] && ! grep -qF -- "$text" <<<"$out"; }; then
        echo "FAIL $name: status $rc, said: $out"
        failures=$((failures + 1))
    fi
}

mkdir -p "$tree/src/generator" "$tree/src/format" "$tree/src/ui"
printf '#include "format/reader.h"\n#include "dbf/dbf.h"\n#include "ascii.h"\n' >"$tree/src/generator/a.cpp"
check "allowed includes" 0 ""

printf '#include "ui/screen.h"\n' >"$tree/src/generator/b.cpp"
check "generator includes ui" 1 'src/generator/b.cpp:1: generator/ includes "ui/screen.h" of ui/'
rm "$tree/src/generator/b.cpp"

printf '#include "generator/generator.h"\n' >"$tree/src/format/c.h"
check "format includes generator" 1 'src/format/c.h:1: format/ includes "generator/generator.h"'
rm "$tree/src/format/c.h"

mkdir -p "$tree/src/elsewhere"
: >"$tree/src/elsewhere/d.cpp"
check "unknown folder" 1 "src/elsewhere/d.cpp: its folder has no entry"

[ "$failures" = 0 ] && echo "layers test: passed"
exit $((failures != 0))

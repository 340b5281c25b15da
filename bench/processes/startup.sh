#!/bin/sh
# Whole-process start-up of the configurator up to its main window shown, beside a minimal Qt
# Widgets window shown the same way, measured in one run so that the ratio is fair on a busy machine:
#   bench/processes/startup.sh BUILD_DIR OUT_DIR [REPEATS]
# BUILD_DIR holds bin/ and workspace/ (e.g. build/release; build the targets startup_configurator,
# startup_minimal_qt and workspace_files first). Each of the REPEATS rounds (default 3) takes
#   - hyperfine -N -w 5 -r 40 of both programs (OUT_DIR/hyperfine-N.json and .txt),
#   - the instructions each executes, counted by valgrind's callgrind (OUT_DIR/callgrind-*-N.out),
#   - the peak resident set size of each (/usr/bin/time -v, OUT_DIR/rss-*-N.txt),
# and OUT_DIR/summary.txt gathers the figures. Without a display the whole run goes under xvfb-run.
set -eu
build=$(cd "${1:?usage: startup.sh BUILD_DIR OUT_DIR [REPEATS]}" && pwd)
mkdir -p "${2:?usage: startup.sh BUILD_DIR OUT_DIR [REPEATS]}"
out=$(cd "$2" && pwd)
repeats=${3:-3}

if [ -z "${DISPLAY:-}" ] && [ -z "${UC51820_STARTUP_UNDER_XVFB:-}" ]; then
    UC51820_STARTUP_UNDER_XVFB=1 exec xvfb-run -a -s '-screen 0 1366x768x24' "$0" "$build" "$out" "$repeats"
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/uc51820_startup_bench.XXXXXX")
trap 'rm -rf "$work"' EXIT INT TERM
cp -r "$build/workspace/LANGUAGE" "$work/"
mkdir -p "$work/MASTER" "$work/PROJECTS"

gui="$build/bin/startup_configurator $work"
minimal="$build/bin/startup_minimal_qt"
export QT_QPA_PLATFORM=xcb

instructions() { # total Ir of a callgrind output file
    sed -n 's/^summary: *\([0-9]*\).*/\1/p' "$1" | head -n 1
}
peak_rss() { # kB
    sed -n 's/.*Maximum resident set size (kbytes): *\([0-9]*\).*/\1/p' "$1"
}

: >"$out/summary.txt"
i=1
while [ "$i" -le "$repeats" ]; do
    hyperfine -N -w 5 -r 40 --export-json "$out/hyperfine-$i.json" -n configurator "$gui" \
        -n minimal "$minimal" >"$out/hyperfine-$i.txt" 2>&1
    valgrind --tool=callgrind --callgrind-out-file="$out/callgrind-configurator-$i.out" $gui \
        >"$out/callgrind-configurator-$i.log" 2>&1
    valgrind --tool=callgrind --callgrind-out-file="$out/callgrind-minimal-$i.out" $minimal \
        >"$out/callgrind-minimal-$i.log" 2>&1
    /usr/bin/time -v $gui >/dev/null 2>"$out/rss-configurator-$i.txt"
    /usr/bin/time -v $minimal >/dev/null 2>"$out/rss-minimal-$i.txt"

    python3 - "$out/hyperfine-$i.json" "$i" \
        "$(instructions "$out/callgrind-configurator-$i.out")" "$(instructions "$out/callgrind-minimal-$i.out")" \
        "$(peak_rss "$out/rss-configurator-$i.txt")" "$(peak_rss "$out/rss-minimal-$i.txt")" \
        >>"$out/summary.txt" <<'EOF'
import json, sys
runs = {r["command"]: r for r in json.load(open(sys.argv[1]))["results"]}
gui, mini = runs["configurator"], runs["minimal"]
i, ir_gui, ir_min, rss_gui, rss_min = sys.argv[2:]
print(f"round {i}: configurator {gui['mean']*1e3:.1f} ± {gui['stddev']*1e3:.1f} ms, "
      f"minimal {mini['mean']*1e3:.1f} ± {mini['stddev']*1e3:.1f} ms, ratio {gui['mean']/mini['mean']:.2f} x "
      f"(medians {gui['median']*1e3:.1f} / {mini['median']*1e3:.1f} ms = {gui['median']/mini['median']:.2f} x)")
print(f"round {i}: instructions configurator {int(ir_gui)/1e6:.1f} M, minimal {int(ir_min)/1e6:.1f} M, "
      f"ratio {int(ir_gui)/int(ir_min):.2f} x")
print(f"round {i}: peak RSS configurator {int(rss_gui)/1024:.1f} MiB, minimal {int(rss_min)/1024:.1f} MiB")
EOF
    i=$((i + 1))
done
cat "$out/summary.txt"

#!/bin/sh
# Whole-process start-up of the configurator up to its main window shown, beside a minimal Qt
# Widgets window shown the same way, measured in one run so that the ratio is fair on a busy machine:
#   bench/processes/startup.sh BUILD_DIR OUT_DIR [REPEATS]
# BUILD_DIR holds bin/ and workspace/ (e.g. build/release; build the targets startup_configurator,
# startup_minimal_qt and workspace_files first). Each of the REPEATS rounds (default 3) takes
#   - hyperfine -N -w 5 -r 40 of both programs (OUT_DIR/hyperfine-N.json and .txt),
#   - the same two programs in 8 alternating hyperfine blocks of 10 runs each (OUT_DIR/blocks-N-*.json):
#     on a shared machine the load drifts within seconds, and alternating shares the drift out
#     evenly between the two, where one long run of each can land on a quiet and a busy spell,
#   - the instructions each executes, counted by valgrind's callgrind (OUT_DIR/callgrind-*-N.out),
#   - the peak resident set size of each (/usr/bin/time -v, OUT_DIR/rss-*-N.txt; OUT_DIR/counts-N.txt),
# each for two end points: "shown" (the programs quit on the event loop's first turn after show())
# and "painted" (--painted: the process ends once the window's first paint is over), and
# OUT_DIR/summary.txt gathers the figures. Without a display the whole run goes under xvfb-run.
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
gui_painted="$build/bin/startup_configurator --painted $work"
minimal_painted="$build/bin/startup_minimal_qt --painted"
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
        -n minimal "$minimal" -n configurator-painted "$gui_painted" -n minimal-painted "$minimal_painted" \
        >"$out/hyperfine-$i.txt" 2>&1
    for b in 1 2 3 4 5 6 7 8; do
        hyperfine -N -w 2 -r 10 --export-json "$out/blocks-$i-$b.json" -n configurator "$gui" -n minimal "$minimal" \
            >/dev/null 2>&1
    done
    : >"$out/counts-$i.txt"
    for v in configurator minimal configurator-painted minimal-painted; do
        case $v in
        configurator) cmd=$gui ;;
        minimal) cmd=$minimal ;;
        configurator-painted) cmd=$gui_painted ;;
        minimal-painted) cmd=$minimal_painted ;;
        esac
        valgrind --tool=callgrind --callgrind-out-file="$out/callgrind-$v-$i.out" $cmd \
            >"$out/callgrind-$v-$i.log" 2>&1
        /usr/bin/time -v $cmd >/dev/null 2>"$out/rss-$v-$i.txt"
        echo "$v $(instructions "$out/callgrind-$v-$i.out") $(peak_rss "$out/rss-$v-$i.txt")" >>"$out/counts-$i.txt"
    done
    python3 - "$out/hyperfine-$i.json" "$out/counts-$i.txt" "$i" "$out"/blocks-"$i"-*.json >>"$out/summary.txt" <<'EOF'
import json, statistics, sys
runs = {r["command"]: r for r in json.load(open(sys.argv[1]))["results"]}
pooled = {"configurator": [], "minimal": []}
for block in sys.argv[4:]:
    for r in json.load(open(block))["results"]:
        pooled[r["command"]] += r["times"]
counts = {l.split()[0]: [int(x) for x in l.split()[1:]] for l in open(sys.argv[2])}
i = sys.argv[3]
for end in ("", "-painted"):
    gui, mini = runs["configurator" + end], runs["minimal" + end]
    (ir_gui, rss_gui), (ir_min, rss_min) = counts["configurator" + end], counts["minimal" + end]
    name = "painted" if end else "shown"
    print(f"round {i} {name}: configurator {gui['mean']*1e3:.1f} ± {gui['stddev']*1e3:.1f} ms, "
          f"minimal {mini['mean']*1e3:.1f} ± {mini['stddev']*1e3:.1f} ms, ratio {gui['mean']/mini['mean']:.2f} x "
          f"(medians {gui['median']*1e3:.1f} / {mini['median']*1e3:.1f} ms = {gui['median']/mini['median']:.2f} x; "
          f"user+system {(gui['user']+gui['system'])/(mini['user']+mini['system']):.2f} x)")
    if not end:
        gui_t, mini_t = pooled["configurator"], pooled["minimal"]
        print(f"round {i} shown, alternating blocks: configurator {statistics.mean(gui_t)*1e3:.1f} ms, "
              f"minimal {statistics.mean(mini_t)*1e3:.1f} ms, ratio {statistics.mean(gui_t)/statistics.mean(mini_t):.2f} x "
              f"(medians {statistics.median(gui_t)/statistics.median(mini_t):.2f} x, {len(gui_t)} runs each)")
    print(f"round {i} {name}: instructions configurator {ir_gui/1e6:.1f} M, minimal {ir_min/1e6:.1f} M, "
          f"ratio {ir_gui/ir_min:.2f} x; peak RSS configurator {rss_gui/1024:.1f} MiB, minimal {rss_min/1024:.1f} MiB")
EOF
    i=$((i + 1))
done
cat "$out/summary.txt"

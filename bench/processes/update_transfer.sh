#!/bin/sh
# Whole-process time of an update on loopback: the largest firmware (393216 bytes) and the
# configuration, with the default job (read-back on), against the simulator losing 0, 1, 5 and 10 %
# of the datagrams each way. Timed with hyperfine.
#   bench/processes/update_transfer.sh BUILD_DIR [RUNS] [extra hyperfine options...]
# BUILD_DIR holds bin/ and workspace/ (e.g. build/release). Each loss level runs against its own
# simulator on its own loopback address (127.0.0.201..204).
set -eu
build=$(cd "${1:?usage: update_transfer.sh BUILD_DIR [RUNS]}" && pwd)
runs=${2:-10}
[ $# -ge 2 ] && shift 2 || shift 1
here=$(cd "$(dirname "$0")" && pwd)
src=$(cd "$here/../.." && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/uc51820_update_bench.XXXXXX")
sims=""
cleanup() {
    for p in $sims; do kill "$p" 2>/dev/null || true; done
    rm -rf "$work"
}
trap cleanup EXIT INT TERM

mkdir -p "$work/MASTER" "$work/PROJECTS/Plant"
cp "$src/tests/data/image_full/ParGen.xml" "$src/tests/data/image_full/SNMP_Trap.xml" "$work/PROJECTS/Plant/"
cp "$build/workspace/Ethernet_Update.exe" "$work/"
"$build/bin/uc51820-cli" compile "$work/PROJECTS/Plant" >/dev/null
"$build/bin/uc51820-sim" --write-test-firmware "$work/MASTER/Sim51820.sim" --test-firmware-size 393216 >/dev/null

n=200
for drop in 0 1 5 10; do
    n=$((n + 1))
    address=127.0.0.$n
    mkdir -p "$work/drop$drop"
    "$build/bin/uc51820-cli" job "$work" Plant --ip "$address" >/dev/null
    mv "$work/Ethernet_Update.xml" "$work/drop$drop/Ethernet_Update.xml"
    "$build/bin/uc51820-sim" --address "$address" --flash "$work/drop$drop/flash.bin" --drop "$drop" \
        --seed 7 >/dev/null 2>&1 &
    sims="$sims $!"
done
sleep 0.5
DISPLAY= WAYLAND_DISPLAY= hyperfine --runs "$runs" --warmup 1 "$@" \
    -n clean "$work/Ethernet_Update.exe --console --job $work/drop0/Ethernet_Update.xml" \
    -n "drop 1" "$work/Ethernet_Update.exe --console --job $work/drop1/Ethernet_Update.xml" \
    -n "drop 5" "$work/Ethernet_Update.exe --console --job $work/drop5/Ethernet_Update.xml" \
    -n "drop 10" "$work/Ethernet_Update.exe --console --job $work/drop10/Ethernet_Update.xml"

#!/usr/bin/env bash
# DCP end to end in a network namespace of its own, joined to itself by a veth pair: the simulator
# answers on dcp0, the configurator and the Scapy peers work on dcp1, tshark records dcp1.
# Usage: dcp_e2e.sh BIN_DIR DATA_DIR. Exit 77 (skipped) when no namespace or veth pair can be made.
set -u
BIN=$1 DATA=$2 HERE=$(cd "$(dirname "$0")" && pwd)
PY=/usr/bin/python3

if [ -z "${UC51820_IN_NETNS:-}" ]; then
    for tool in unshare ip tshark; do
        command -v $tool >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
    done
    $PY -c "import scapy.contrib.pnio_dcp" 2>/dev/null || { echo "SKIP: python3-scapy is not installed"; exit 77; }
    flags=(--net)
    [ "$(id -u)" -ne 0 ] && flags=(--user --map-root-user --net)
    unshare "${flags[@]}" true 2>/dev/null || { echo "SKIP: no network namespace can be created here"; exit 77; }
    UC51820_IN_NETNS=1 exec unshare "${flags[@]}" "$0" "$@"
fi

ip link set lo up
if ! ip link add dcp0 type veth peer name dcp1 2>/dev/null; then
    echo "SKIP: no veth pair can be created in the namespace"
    exit 77
fi
ip link set dcp0 address 02:00:00:00:51:82
ip link set dcp1 address 02:00:00:00:00:01
ip link set dcp0 up && ip link set dcp1 up

WORK=$(mktemp -d)
PIDS=()
cleanup() {
    for p in "${PIDS[@]}"; do kill "$p" 2>/dev/null; done
    wait 2>/dev/null
    rm -rf "$WORK"
}
trap cleanup EXIT
failures=0
check() { # what, then the command; passes when it succeeds
    local what=$1
    shift
    if "$@"; then echo "ok: $what"; else echo "FAIL: $what"; failures=$((failures + 1)); fi
}
CLI="$BIN/uc51820-cli"

tshark -i dcp1 -w "$WORK/dcp.pcapng" -q 2>"$WORK/tshark.log" &
PIDS+=($!)
for _ in $(seq 50); do grep -q "Capturing on" "$WORK/tshark.log" && break; sleep 0.1; done

# The simulator's flash holds the image of a project (station pump-station-7, 172.16.4.20).
$PY - "$DATA/image_full/bank.bin" "$WORK/flash.bin" <<'PYEOF'
import sys
image = open(sys.argv[1], "rb").read()
flash = bytearray(b"\xff" * 0x80000)
flash[0x68000:0x68000 + len(image)] = image
open(sys.argv[2], "wb").write(flash)
PYEOF
STARTS=0
start_sim() { # waits for this start's line: the log keeps the earlier runs
    STARTS=$((STARTS + 1))
    "$BIN/uc51820-sim" --flash "$WORK/flash.bin" --dcp-interface dcp0 >>"$WORK/sim.log" 2>&1 &
    SIM=$!
    PIDS+=($SIM)
    for _ in $(seq 50); do
        [ "$(grep -c "answering PROFINET DCP" "$WORK/sim.log")" -ge $STARTS ] && return
        sleep 0.1
    done
    echo "the simulator did not start:"; cat "$WORK/sim.log"; exit 1
}
start_sim

"$CLI" dcp list --interface dcp1 --timeout-ms 200 >"$WORK/list.txt" 2>"$WORK/list.err"
check "dcp list exits 0" test $? -eq 0
check "dcp list shows the simulator from its image" \
    grep -qE '^02:00:00:00:51:82  172\.16\.4\.20  pump-station-7  0x1234/0x00e8  io-device$' "$WORK/list.txt"
"$CLI" dcp list --interface dcp1 --timeout-ms 200 --json >"$WORK/list.json"
check "dcp list --json" $PY -c '
import json, sys
d = [x for x in json.load(open(sys.argv[1])) if x["mac"] == "02:00:00:00:51:82"][0]
assert (d["ip"], d["mask"], d["gateway"], d["name"]) == ("172.16.4.20", "255.255.252.0", "172.16.4.1", "pump-station-7"), d
assert (d["vendorId"], d["deviceId"], d["role"]) == (0x1234, 0xE8, "io-device"), d
assert "UC51820" in d["vendor"], d' "$WORK/list.json"

# Without CAP_NET_RAW: a clear message how to allow it, exit 1, never an empty list.
if setpriv --reuid=65534 --regid=65534 --clear-groups --inh-caps=-all true 2>/dev/null; then
    setpriv --reuid=65534 --regid=65534 --clear-groups --inh-caps=-all \
        "$CLI" dcp list --interface dcp1 --timeout-ms 100 >"$WORK/nocap.txt" 2>"$WORK/nocap.err"
    check "without CAP_NET_RAW dcp list exits 1" test $? -eq 1
    check "and says how to allow it" grep -q "setcap cap_net_raw+ep" "$WORK/nocap.err"
    check "and prints no list" test ! -s "$WORK/nocap.txt"
else
    echo "note: no unprivileged user to switch to here; the CAP_NET_RAW message is not checked"
fi

# Name and address from another project, stored; read back by the command and by a new list.
mkdir -p "$WORK/line2" "$WORK/badname"
sed -e 's|<PROFINET_NAME_STA>[^<]*<|<PROFINET_NAME_STA>line-2<|' -e 's|<PROFINET_IP4>20<|<PROFINET_IP4>77<|' \
    -e 's|<PROFINET_EN_GAT>1<|<PROFINET_EN_GAT>0<|' "$DATA/image_full/ParGen.xml" >"$WORK/line2/ParGen.xml"
"$CLI" dcp set "$WORK/line2" --interface dcp1 --mac 02:00:00:00:51:82 >"$WORK/set.txt" 2>&1
check "dcp set exits 0 and reads the values back" test $? -eq 0
check "dcp set prints what it read back" grep -q "172.16.4.77  255.255.252.0  0.0.0.0  line-2  permanent" "$WORK/set.txt"
"$CLI" dcp list --interface dcp1 --timeout-ms 100 >"$WORK/list2.txt"
check "the new name and address are listed" grep -q '^02:00:00:00:51:82  172\.16\.4\.77  line-2 ' "$WORK/list2.txt"

sed -e 's|<PROFINET_NAME_STA>[^<]*<|<PROFINET_NAME_STA>Line_2<|' "$DATA/image_full/ParGen.xml" >"$WORK/badname/ParGen.xml"
"$CLI" dcp set "$WORK/badname" --interface dcp1 --mac 02:00:00:00:51:82 2>"$WORK/bad.err"
check "a name the rule refuses is not sent (exit 1)" test $? -eq 1
check "the refusal says so" grep -q "Nothing was sent" "$WORK/bad.err"

"$CLI" dcp blink --interface dcp1 --mac 02:00:00:00:51:82 >/dev/null
check "dcp blink exits 0" test $? -eq 0
check "the simulator blinks" grep -q "blinks" "$WORK/sim.log"
"$CLI" dcp blink --interface dcp1 --mac 02:00:00:00:99:99 2>"$WORK/blink.err"
check "blinking a MAC nobody has is exit 1" test $? -eq 1
check "with the time-out named" grep -q "did not confirm" "$WORK/blink.err"

# The permanent Set is in the flash file after a restart, its checksum right.
kill "$SIM"; wait "$SIM" 2>/dev/null
dd if="$WORK/flash.bin" of="$WORK/bank.bin" bs=4096 skip=$((0x68000 / 4096)) count=$((26624 / 4096 + 1)) 2>/dev/null
truncate -s 26624 "$WORK/bank.bin"
"$CLI" dump "$WORK/bank.bin" >"$WORK/dump.txt" 2>&1
check "the stored image has a correct checksum" grep -q "checksum 0x[0-9A-F]* (correct)" "$WORK/dump.txt"
check "and the new name" grep -q 'Station name     "line-2"' "$WORK/dump.txt"
start_sim
"$CLI" dcp list --interface dcp1 --timeout-ms 100 >"$WORK/list3.txt"
check "after a restart the stored name answers" grep -q ' line-2 ' "$WORK/list3.txt"

# The window's device list finds it too (built with the windows only).
if [ -x "$BIN/ui_device_dcp_find_dialog" ]; then
    UC51820_DCP_INTERFACE=dcp1 UC51820_DCP_SHOT="${UC51820_DCP_SHOT:-}" QT_QPA_PLATFORM=offscreen \
        "$BIN/ui_device_dcp_find_dialog" searchFindsTheSimulator >"$WORK/window.txt" 2>&1
    check "the Find window lists the simulator as this converter matching the project" test $? -eq 0
fi

# An independent device: the Scapy responder on dcp0 with a MAC of its own.
$PY "$HERE/scapy_responder.py" dcp0 02:00:00:00:aa:01 scapy-device >"$WORK/scapy.log" 2>&1 &
PIDS+=($!)
for _ in $(seq 100); do grep -q "listening" "$WORK/scapy.log" && break; sleep 0.1; done
"$CLI" dcp list --interface dcp1 --timeout-ms 300 >"$WORK/list4.txt"
check "the Scapy device is found" grep -qE '^02:00:00:00:aa:01  10\.0\.0\.99  scapy-device  0x002a/0x0101  io-device$' "$WORK/list4.txt"
check "beside the simulator" grep -q '^02:00:00:00:51:82 ' "$WORK/list4.txt"
mkdir -p "$WORK/scapyname"
sed -e 's|<PROFINET_NAME_STA>[^<]*<|<PROFINET_NAME_STA>named-by-uc<|' "$DATA/image_full/ParGen.xml" >"$WORK/scapyname/ParGen.xml"
"$CLI" dcp set "$WORK/scapyname" --interface dcp1 --mac 02:00:00:00:aa:01 --temporary >"$WORK/scapyset.txt" 2>&1
check "the Scapy device is named and reads back" test $? -eq 0

# Identify All built by Scapy and sent with srp from dcp1.
$PY "$HERE/scapy_identify.py" dcp1 >"$WORK/srp.txt" 2>&1
check "Scapy's Identify All gets the simulator's answer" grep -q "^02:00:00:00:51:82 line-2" "$WORK/srp.txt"

sleep 0.5
kill "${PIDS[0]}"; wait "${PIDS[0]}" 2>/dev/null
dcp=$(tshark -r "$WORK/dcp.pcapng" -Y pn_dcp 2>/dev/null | wc -l)
malformed=$(tshark -r "$WORK/dcp.pcapng" -Y "_ws.malformed || _ws.expert.severity == error" 2>/dev/null | wc -l)
echo "tshark: $dcp PN-DCP frames, $malformed malformed"
[ "$malformed" -eq 0 ] || tshark -r "$WORK/dcp.pcapng" -Y "_ws.malformed || _ws.expert.severity == error" -V 2>/dev/null | tail -60
check "tshark decodes the frames as PN-DCP" test "$dcp" -ge 10
check "with no malformed frame" test "$malformed" -eq 0

if [ $failures -ne 0 ]; then
    for f in window.txt list.txt list.err set.txt sim.log scapy.log srp.txt list4.txt scapyset.txt dump.txt; do
        echo "--- $f"; cat "$WORK/$f" 2>/dev/null
    done
    exit 1
fi
echo "all DCP end-to-end checks passed"

#!/usr/bin/python3
"""A PROFINET device played with Scapy's pnio_dcp layer: it answers Identify, and Set of the name
and the address, on an interface with a MAC address of its own. Scapy 2.5 dissects one block per
request, so the blocks of a Set are read from the raw bytes."""
import struct
import sys

from scapy.all import Ether, Raw, sendp, sniff
from scapy.contrib.pnio_dcp import (DCPDeviceIDBlock, DCPDeviceRoleBlock, DCPIPBlock,
                                    DCPNameOfStationBlock)

iface, mac, name = sys.argv[1], sys.argv[2], sys.argv[3].encode()
ip, mask, gw = b"\x0a\x00\x00\x63", b"\xff\x00\x00\x00", b"\x00\x00\x00\x00"


def blocks(raw):
    """(option, suboption, data) of each block after the DCP header."""
    (length,) = struct.unpack(">H", raw[10:12])
    data, at = raw[12:12 + length], 0
    while at + 4 <= len(data):
        option, sub, size = struct.unpack(">BBH", data[at:at + 4])
        yield option, sub, data[at + 4:at + 4 + size]
        at += 4 + size + (size % 2)


def block(option, sub, data):
    return struct.pack(">BBH", option, sub, len(data)) + data + (b"\0" if len(data) % 2 else b"")


def sized(scapy_block):
    data = bytes(scapy_block)
    (length,) = struct.unpack(">H", data[2:4])
    return data[:4 + length + length % 2]


def reply(request, frame_id, payload):
    raw = bytes(request)[14:]
    head = struct.pack(">HBB", frame_id, raw[2], 1) + raw[4:8] + b"\0\0" + struct.pack(">H", len(payload))
    sendp(Ether(dst=request.src, src=mac, type=0x8892) / Raw(head + payload), iface=iface, verbose=False)


def handle(p):
    global name, ip, mask, gw
    if Ether not in p or p[Ether].type != 0x8892 or p.src == mac:
        return
    raw = bytes(p)[14:]  # from the frame id on
    frame_id, service, stype = struct.unpack(">HBB", raw[:4])
    if stype != 0:
        return
    if frame_id == 0xFEFE and service == 5:
        wanted = list(blocks(raw))
        if not all(o == 0xFF or (o, s, d) == (2, 2, name) for o, s, d in wanted):
            return
        # Scapy 2.5 fills in the length of the name block only, and pads the other blocks with a
        # byte too many: their lengths are given and the blocks cut to them.
        info = (sized(DCPNameOfStationBlock(name_of_station=name))
                + sized(DCPIPBlock(block_info=1, dcp_block_length=14, ip=".".join(map(str, ip)),
                                   netmask=".".join(map(str, mask)), gateway=".".join(map(str, gw))))
                + sized(DCPDeviceIDBlock(dcp_block_length=6, vendor_id=0x002A, device_id=0x0101))
                + sized(DCPDeviceRoleBlock(dcp_block_length=4, device_role_details=1)))
        reply(p, 0xFEFF, info)
    elif frame_id == 0xFEFD and p.dst == mac and service in (3, 4):
        results = b""
        if service == 4:
            for option, sub, data in blocks(raw):
                error = 0
                if (option, sub) == (2, 2):
                    name = data[2:]
                elif (option, sub) == (1, 2):
                    ip, mask, gw = data[2:6], data[6:10], data[10:14]
                elif option != 5:
                    error = 2
                results += block(5, 4, bytes([option, sub, error]))
        else:
            results = (sized(DCPNameOfStationBlock(name_of_station=name))
                       + block(1, 2, b"\0\1" + ip + mask + gw))
        reply(p, 0xFEFD, results)
    sys.stdout.flush()


sniff(iface=iface, filter="ether proto 0x8892", prn=handle, store=False,
      started_callback=lambda: print("scapy responder listening on", iface, "as", mac, flush=True))

#!/usr/bin/python3
"""Identify All built with Scapy and sent with srp; prints the MAC and name of each answer."""
import sys

from scapy.all import Ether, conf, srp
from scapy.contrib.pnio import ProfinetIO
from scapy.contrib.pnio_dcp import ProfinetDCP

conf.checkIPaddr = False
request = Ether(dst="01:0e:cf:00:00:00") / ProfinetIO(frameID=0xFEFE) / ProfinetDCP(
    service_id=5, service_type=0, xid=0x5182, reserved=1, dcp_data_length=4,
    option=0xFF, sub_option=0xFF)
answered, _ = srp(request, iface=sys.argv[1], timeout=2, multi=True, verbose=False)
for _, answer in answered:
    names = [b.name_of_station.rstrip(b"\0").decode(errors="replace")
             for b in answer[ProfinetDCP].dcp_blocks if hasattr(b, "name_of_station")]
    print(answer.src, *names)

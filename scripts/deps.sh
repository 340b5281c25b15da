#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the configurator need, when missing.
set -euo pipefail
PACKAGES=(cmake ninja-build g++ clang libclang-rt-14-dev qt6-base-dev qt6-svg-dev libpugixml-dev libcli11-dev
          clang-format-14 git libgtest-dev libgmock-dev libbenchmark-dev snmp snmptrapd libsnmp-dev smitools libxml2-utils xvfb xauth
          fonts-dejavu-core iputils-ping libxml2-dev hyperfine python3
          dpkg-dev file librsvg2-bin lintian desktop-file-utils appstream valgrind time gnumeric qt6-translations-l10n
          iproute2 python3-scapy tshark)
missing=()
for p in "${PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
    SUDO=""
    [ "$(id -u)" -ne 0 ] && SUDO="sudo"
    echo "Installing: ${missing[*]}"
    $SUDO apt-get update -qq
    # tshark asks whether ordinary users may capture; answered "no" so the install needs no one.
    echo "wireshark-common wireshark-common/install-setuid boolean false" | $SUDO debconf-set-selections
    DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

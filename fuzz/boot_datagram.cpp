// Hostile datagrams at the simulated converter: a request that decodes is carried out on a fresh
// device in boot mode; nothing may read or write outside its flash memory.
#include <cstddef>
#include <cstdint>

#include "boot/boot_protocol.hpp"
#include "sim/sim_device.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::span<const uint8_t> in(data, size);
    (void)uc::boot::decode(in);
    // The payload is the fuzzer's input wrapped in a valid datagram, so every command gets exercised.
    if (size >= 1) {
        uc::sim::SimDevice device({}, {true, std::nullopt});
        const auto datagram = uc::boot::encode({data[0], 1, std::vector<uint8_t>(data + 1, data + size)});
        (void)device.handle(uc::sim::Boot_Port, datagram);
        (void)device.handle(uc::sim::Boot_Port, in);
    }
    return 0;
}

// Hostile DCP frames at the decoder, at the reading of a device's blocks and at the simulated
// converter's responder: nothing may read outside the frame, and a frame that decodes is built
// again into bytes that decode to the same frame.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/image/image_layout.hpp"
#include "dcp/dcp_frame.hpp"
#include "fuzz_support.hpp"
#include "sim/dcp_responder.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::span<const uint8_t> in(data, size);
    const uc::dcp::Decoded d = uc::dcp::decode(in);
    if (d.frame) {
        (void)uc::dcp::readDeviceInfo(*d.frame);
        (void)uc::dcp::readSetResults(*d.frame);
        const std::vector<uint8_t> again = uc::dcp::encode(*d.frame);
        if (!again.empty()) {
            const uc::dcp::Decoded back = uc::dcp::decode(again);
            if (!back.frame || !(*back.frame == *d.frame))
                uc::fuzz::fail("round trip", back.error);
        }
    }
    // The responder on a valid image, with the frame sent to its own address.
    static const std::string stored = uc::image::serializeImage({});
    std::vector<uint8_t> image(stored.begin(), stored.end());
    const uc::dcp::Mac mac{0x02, 0, 0, 0, 0, 0x01};
    uc::sim::DcpResponder responder(
        mac, [&] { return image; }, [&](const std::vector<uint8_t>& b) { image = b; });
    (void)responder.handle(in);
    if (size >= 6) {
        std::vector<uint8_t> toDevice(in.begin(), in.end());
        std::copy(mac.begin(), mac.end(), toDevice.begin());
        if (auto reply = responder.handle(toDevice); reply && !uc::dcp::decode(reply->frame).frame)
            uc::fuzz::fail("reply", "the responder built a frame that does not decode");
        if (image.size() != uc::image::Image_Size)
            uc::fuzz::fail("image", "a Set changed the image's size");
    }
    return 0;
}

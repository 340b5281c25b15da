// The client against the simulated converter's DCP responder over a transport in memory: what it
// finds, what a Set changes in the image, and which names and addresses the device refuses.
#include <gtest/gtest.h>

#include <cstring>
#include <deque>

#include "core/image/image_layout.hpp"
#include "dcp/dcp_client.hpp"
#include "sim/dcp_responder.hpp"

namespace uc::sim {
namespace {

using namespace uc::dcp;

constexpr Mac Pc{0x02, 0, 0, 0, 0, 0x01};
constexpr Mac Converter{0x02, 0, 0, 0, 0x51, 0x82};

// The client's side of a wire with the responder at the other end.
class Wire final : public Transport {
public:
    explicit Wire(DcpResponder& responder) : m_responder(responder) {}
    Mac mac() const override { return Pc; }
    // Hands the frame straight to the responder and queues any reply, so the answer is already
    // waiting when the client calls receive. It reports success even when the responder stays
    // silent.
    bool send(std::span<const uint8_t> frame) override {
        if (auto reply = m_responder.handle(frame))
            m_in.push_back(reply->frame);
        return true;
    }
    // The timeout is ignored: an empty queue returns nothing at once, so the tests can pass zero
    // milliseconds and still see every reply.
    std::optional<std::vector<uint8_t>> receive(std::chrono::milliseconds) override {
        if (m_in.empty())
            return std::nullopt;
        auto f = m_in.front();
        m_in.pop_front();
        return f;
    }

private:
    DcpResponder& m_responder;
    std::deque<std::vector<uint8_t>> m_in;
};

std::vector<uint8_t> storedImage(const char* name) {
    image::ConfigImage c;
    std::copy_n(name, std::strlen(name), c.parameters.profinetStationName.begin());
    c.parameters.profinetIp = {192, 168, 0, 5};
    c.parameters.profinetMask = {255, 255, 255, 0};
    c.parameters.profinetGateway = {255, 255, 255, 255};
    const std::string bytes = image::serializeImage(c);
    return {bytes.begin(), bytes.end()};
}

// Members are built in declaration order, and each one needs the one before it: the responder
// reads and writes image through lambdas holding this, the wire holds the responder, and the
// client holds the wire. A moved or copied Rig would keep pointing at the original.
struct Rig {
    std::vector<uint8_t> image;
    std::vector<std::string> log;
    DcpResponder responder;
    Wire wire;
    Client client;
    explicit Rig(std::vector<uint8_t> stored)
        : image(std::move(stored)),
          responder(
              Converter, [this] { return image; }, [this](const std::vector<uint8_t>& b) { image = b; }),
          wire(responder), client(wire, 1) {
        // The log hook is set after construction, so only lines from the calls made afterwards are
        // collected.
        responder.log = [this](const std::string& line) { log.push_back(line); };
    }
};

TEST(DcpResponder, IdentifyAllFindsTheConverterAsItsImageSays) {
    Rig rig(storedImage("uc51820-a"));
    // Through the Wire the reply is queued during send, so a zero wait still finds the converter.
    const auto found = rig.client.identifyAll(1, std::chrono::milliseconds(0));
    ASSERT_EQ(found.size(), 1u);
    const DeviceInfo& d = found[0];
    EXPECT_EQ(d.mac, Converter);
    EXPECT_EQ(d.name, "uc51820-a");
    EXPECT_EQ(formatIp(d.ip), "192.168.0.5");
    EXPECT_EQ(formatIp(d.gateway), "0.0.0.0") << "the image's 255.255.255.255 is no gateway";
    EXPECT_EQ(d.ipInfo, Ip_Info_Set);
    EXPECT_EQ(d.vendorId, 0x1234);
    EXPECT_EQ(d.deviceId, 0x00E8);
    EXPECT_EQ(d.role, Dcp_Role_Io_Device);
    EXPECT_NE(d.vendor.find("UC51820"), std::string::npos);
    EXPECT_TRUE(rig.client.identifyByName("uc51820-a", std::chrono::milliseconds(10)));
    // A name other than the stored one gets no answer, so identifyByName returns false.
    EXPECT_FALSE(rig.client.identifyByName("other", std::chrono::milliseconds(10)));
}

TEST(DcpResponder, SetsOfNameAndAddress) {
    const Ipv4 Ip{10, 0, 0, 7}, Mask{255, 0, 0, 0}, None{};
    struct Case {
        const char* what;
        std::function<Outcome(Client&)> set;
        bool confirmed;
        bool imageChanged;
        const char* name; // what a Get reads back afterwards
        const char* ip;
        bool erasedFlash = false;
    };
    const Case cases[] = {
        {"temporary name", [](Client& c) { return c.setName(Converter, "line-2", false, {}); }, true, false,
         "line-2", "192.168.0.5"},
        {"permanent name", [](Client& c) { return c.setName(Converter, "line-2", true, {}); }, true, true,
         "line-2", "192.168.0.5"},
        {"name of 16 characters",
         [](Client& c) { return c.setName(Converter, "abcdefghijklmnop", true, {}); }, true, true,
         "abcdefghijklmnop", "192.168.0.5"},
        {"name over 16 bytes", [](Client& c) { return c.setName(Converter, "abcdefghijklmnopq", true, {}); },
         false, false, "uc51820-a", "192.168.0.5"},
        {"name the station-name rule refuses",
         [](Client& c) { return c.setName(Converter, "Line_2", false, {}); }, false, false, "uc51820-a",
         "192.168.0.5"},
        {"address like 1.2.3.4 is no name",
         [](Client& c) { return c.setName(Converter, "1.2.3.4", false, {}); }, false, false, "uc51820-a",
         "192.168.0.5"},
        {"temporary address", [&](Client& c) { return c.setIp(Converter, Ip, Mask, None, false, {}); }, true,
         false, "uc51820-a", "10.0.0.7"},
        {"permanent address", [&](Client& c) { return c.setIp(Converter, Ip, Mask, None, true, {}); }, true,
         true, "uc51820-a", "10.0.0.7"},
        {"mask with a hole",
         [&](Client& c) {
             return c.setIp(Converter, Ip, {255, 0, 255, 0}, None, false, {});
         },
         false, false, "uc51820-a", "192.168.0.5"},
        {"permanent Set without a stored image",
         [](Client& c) { return c.setName(Converter, "line-2", true, {}); }, false, false, "", "0.0.0.0",
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // An image of Image_Size bytes, all 0xFF, is erased flash: a permanent Set is refused
        // there, and Get reads an empty name and 0.0.0.0.
        Rig rig(c.erasedFlash ? std::vector<uint8_t>(image::Image_Size, 0xFF) : storedImage("uc51820-a"));
        const std::vector<uint8_t> before = rig.image;
        const Outcome o = c.set(rig.client);
        EXPECT_EQ(o.ok, c.confirmed) << o.message;
        if (!c.confirmed) {
            EXPECT_NE(o.message.find("refused"), std::string::npos) << o.message;
        }
        // The bytes are compared one by one, so a Set that wrote back identical content would
        // count as unchanged.
        EXPECT_EQ(rig.image != before, c.imageChanged);
        std::string why;
        const auto read = rig.client.get(Converter, {}, &why);
        ASSERT_TRUE(read) << why;
        EXPECT_EQ(read->name, c.name);
        EXPECT_EQ(formatIp(read->ip), c.ip);
        if (c.imageChanged) {
            // A result here means the stored name and address parse back out of the rewritten
            // image, checksum included.
            const auto stored = DcpResponder::identityOf(rig.image);
            ASSERT_TRUE(stored) << "the checksum is recomputed";
            EXPECT_EQ(stored->name, c.name);
            EXPECT_EQ(formatIp(stored->ip), c.ip);
            EXPECT_EQ(rig.image[48], 255) << "no gateway is stored as 255.255.255.255";
        }
    }
}

TEST(DcpResponder, SignalIsConfirmedAndLogged) {
    Rig rig(storedImage("uc51820-a"));
    // The responder confirms a Signal and logs a line containing "blinks".
    EXPECT_TRUE(rig.client.signal(Converter, {}).ok);
    ASSERT_FALSE(rig.log.empty());
    EXPECT_NE(rig.log.back().find("blinks"), std::string::npos);
    // Another device's MAC: nobody answers.
    const Outcome none = rig.client.signal({0x02, 0, 0, 0, 0, 0x99}, std::chrono::milliseconds(0));
    EXPECT_FALSE(none.ok);
    EXPECT_NE(none.message.find("did not confirm"), std::string::npos);
}

} // namespace
} // namespace uc::sim

/*
 * Builds a throwaway workspace holding a firmware file and a configuration bank image, has the
 * configurator's job writer turn it into an update job XML, then reads that job back with
 * readUpdatePlan. readUpdatePlan returns a variant holding either the plan or an error string. The
 * first test checks the address, ports, protections and both operations of a good plan. The second
 * breaks the address, an image or the document itself, and expects a string naming the fault.
 */
#include <gtest/gtest.h>

#include "boot/update_plan.hpp"
#include "core/device/update_job.hpp"
#include "core/image/image_layout.hpp"
#include "core/platform/atomic_file.hpp"
#include "support/status_text.hpp"
#include "support/temp_dir.hpp"

namespace fs = std::filesystem;

namespace {

// 26624 bytes of `fill` with the parameter block's checksum right (or one off).
std::string configImage(char fill, bool checksumRight = true) {
    // The image starts as Image_Size copies of fill; the checksum is computed over that image and
    // then stored least significant byte first at Checksum_Offset.
    std::string image(uc::image::Image_Size, fill);
    const uint32_t sum = uc::image::parameterChecksum(image) + (checksumRight ? 0 : 1);
    // Worked example: a sum of 0x12345678 is stored as 0x78, 0x56, 0x34, 0x12; with checksumRight
    // false the stored value is one higher, so a reader recomputing it sees a mismatch.
    for (int i = 0; i < 4; ++i)
        image[uc::image::Checksum_Offset + i] = static_cast<char>(sum >> (8 * i));
    return image;
}

// Lays out the MASTER and PROJECTS/P/bin folders the job writer takes as inputs, with a 3000-byte
// firmware file and a well-formed configuration bank; cases overwrite or remove these files before
// calling writeJob.
struct Workspace {
    uc::test::TempDir dir;
    Workspace() {
        fs::create_directories(dir / "MASTER");
        fs::create_directories(dir / "PROJECTS" / "P" / "bin");
        uc::test::writeFile(dir / "MASTER" / "Sim51820.sim", std::string(3000, 'F'));
        uc::test::writeFile(dir / "PROJECTS" / "P" / "bin" / "bank.bin", configImage('C'));
    }
    // Runs Compile_XML_Parameter on the address, both folders and the choice, fails the test on
    // any error, and returns where the job lands: Ethernet_Update.xml in the workspace root.
    fs::path writeJob(const std::string& address, uc::device::UpdateJobChoice choice = {}) {
        EXPECT_FALSE(uc::test::errorOf(uc::device::Compile_XML_Parameter(
            {address, dir / "MASTER", dir / "PROJECTS" / "P", choice}, dir.path())));
        return dir / "Ethernet_Update.xml";
    }
};

TEST(UpdatePlan, ReadsTheJobTheConfiguratorWrites) {
    Workspace w;
    const auto result = uc::boot::readUpdatePlan(w.writeJob(" 127.0.0.021"));
    ASSERT_TRUE(std::holds_alternative<uc::boot::UpdatePlan>(result)) << std::get<std::string>(result);
    const auto& plan = std::get<uc::boot::UpdatePlan>(result);
    EXPECT_EQ(plan.address, (uc::platform::Ipv4Octets{127, 0, 0, 21}));
    EXPECT_EQ(plan.applicationPort, 5000);
    EXPECT_EQ(plan.protections, std::vector<uint8_t>{0xE8});
    // The firmware from MASTER comes first, then the configuration bank.
    ASSERT_EQ(plan.operations.size(), 2u);
    const auto& fw = plan.operations[0];
    EXPECT_EQ(fw.start, 0x8000u);
    EXPECT_EQ(fw.data.size(), 3000u);
    // The firmware operation writes CSS and is read back but does not restart the application;
    // only the configuration operation after it does.
    EXPECT_TRUE(fw.writeCss && fw.readBack && !fw.goToAppAfter && !fw.protectionEnabled);
    EXPECT_EQ(fw.cssCommand, 0x0B);
    EXPECT_EQ(fw.address, plan.address); // an empty Ope_IP_Address means the job's address
    const auto& conf = plan.operations[1];
    EXPECT_EQ(conf.start, 0x68000u);
    EXPECT_EQ(conf.bankType, 2);
    EXPECT_TRUE(conf.goToAppAfter && !conf.writeCss);
}

TEST(UpdatePlan, RefusesWhatTheToolCannotCarryOut) {
    struct Case {
        const char* what;
        std::function<fs::path(Workspace&)> make;
        const char* expected;
    };
    // Each case builds its own job or file and names a fragment the refusal must contain; the
    // image cases expect "nothing was written" because the files are judged while the plan is
    // read.
    const Case cases[] = {
        {"address is a name", [](Workspace& w) { return w.writeJob("converter.local"); }, "IP_Address_Dev"},
        {"address with an octet too large", [](Workspace& w) { return w.writeJob("127.0.0.256"); },
         "IP_Address_Dev"},
        {"firmware image missing",
         [](Workspace& w) {
             fs::remove(w.dir / "MASTER" / "Sim51820.sim");
             return w.writeJob("127.0.0.1");
         },
         "Sim51820.sim is missing"},
        {"image too large for its bank",
         [](Workspace& w) {
             // 0x10001 bytes is 65537, one byte more than 0x10000.
             uc::test::writeFile(w.dir / "PROJECTS" / "P" / "bin" / "bank.bin", std::string(0x10001, 'C'));
             return w.writeJob("127.0.0.1", {false, false, true, true});
         },
         "does not fit in memory bank 2"},
        // The wrong file for a bank is refused before anything is erased.
        {"configuration image one byte short",
         [](Workspace& w) {
             // substr(1) drops one byte, leaving 26623, which the message quotes next to the 26624
             // expected.
             uc::test::writeFile(w.dir / "PROJECTS" / "P" / "bin" / "bank.bin", configImage('C').substr(1));
             return w.writeJob("127.0.0.1");
         },
         "(26623 bytes) is not a configuration image of 26624 bytes: nothing was written"},
        {"configuration image with a wrong checksum",
         [](Workspace& w) {
             uc::test::writeFile(w.dir / "PROJECTS" / "P" / "bin" / "bank.bin", configImage('C', false));
             return w.writeJob("127.0.0.1");
         },
         "bank.bin has a wrong checksum: nothing was written"},
        {"configuration image as the firmware",
         [](Workspace& w) {
             // A valid configuration image where the firmware belongs must be recognised by its
             // content and refused.
             uc::test::writeFile(w.dir / "MASTER" / "Sim51820.sim", configImage('F'));
             return w.writeJob("127.0.0.1");
         },
         "Sim51820.sim is a configuration image, not a firmware: nothing was written"},
        {"no job", [](Workspace& w) { return w.dir / "none.xml"; }, "does not exist"},
        {"malformed job",
         [](Workspace& w) {
             // Unterminated XML fails in the parser, before any version check.
             uc::test::writeFile(w.dir / "bad.xml", "<Ethernet_Update><Version>1000");
             return w.dir / "bad.xml";
         },
         "cannot be read"},
        {"another version",
         [](Workspace& w) {
             // Well-formed, but with Version 999; the refusal names the Version element.
             uc::test::writeFile(w.dir / "v.xml",
                                 "<Ethernet_Update><Version>999</Version></Ethernet_Update>");
             return w.dir / "v.xml";
         },
         "Version"},
    };
    // A fresh Workspace per case keeps one case's removed or rewritten files out of the next.
    for (const Case& c : cases) {
        Workspace w;
        const auto result = uc::boot::readUpdatePlan(c.make(w));
        ASSERT_TRUE(std::holds_alternative<std::string>(result)) << c.what;
        EXPECT_NE(std::get<std::string>(result).find(c.expected), std::string::npos)
            << c.what << ": " << std::get<std::string>(result);
    }
}

} // namespace

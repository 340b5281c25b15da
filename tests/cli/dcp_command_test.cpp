// uc51820-cli dcp: what it refuses before any frame is sent, and the errors of the interface.
// The exchanges with devices are tested end to end (tests/e2e/dcp).
#include <gtest/gtest.h>

#include <filesystem>

#include "cli_run.hpp"
#include "temp_dir.hpp"

namespace uc::test {
namespace {

// A well-formed MAC address that passes the MAC checks, so a case using it reaches the interface
// or project checks.
const char* const Mac = "02:00:00:00:51:82";

TEST(DcpCommand, RefusedBeforeAnythingIsSent) {
    TempDir dir;
    std::filesystem::create_directories(dir / "badname");
    std::filesystem::create_directories(dir / "noaddress");
    // badname has a full address and mask, but its station name has upper case and an underscore,
    // which set refuses with a suggested name. noaddress has an acceptable name but no IP octets
    // at all.
    writeFile(dir / "badname/ParGen.xml",
              "<Par_Gen><PROFINET_NAME_STA>Line_2</PROFINET_NAME_STA><PROFINET_IP1>10</PROFINET_IP1>"
              "<PROFINET_IP2>0</PROFINET_IP2><PROFINET_IP3>0</PROFINET_IP3><PROFINET_IP4>7</PROFINET_IP4>"
              "<PROFINET_SM1>255</PROFINET_SM1><PROFINET_SM2>0</PROFINET_SM2><PROFINET_SM3>0</PROFINET_SM3>"
              "<PROFINET_SM4>0</PROFINET_SM4></Par_Gen>");
    writeFile(dir / "noaddress/ParGen.xml",
              "<Par_Gen><PROFINET_NAME_STA>line-2</PROFINET_NAME_STA></Par_Gen>");
    const std::string badName = (dir / "badname").string(), noAddress = (dir / "noaddress").string(),
                      missing = (dir / "missing").string();
    struct Case {
        std::vector<std::string> args;
        int code;
        const char* err;
    };
    // Code 2 marks argument errors found while parsing, such as a missing --interface, a refused 5
    // ms timeout or a malformed MAC. Code 1 marks failures found later, in the interface, the
    // project or its name.
    const Case cases[] = {
        {{"dcp", "list"}, 2, "--interface is required"},
        {{"dcp", "list", "--interface", "x", "--timeout-ms", "5"}, 2, "--timeout-ms"},
        {{"dcp", "blink", "--interface", "x", "--mac", "02:00:00:00:51"}, 2, "is not a MAC address"},
        {{"dcp", "set", badName, "--interface", "x", "--mac", "zz"}, 2, "is not a MAC address"},
        {{"dcp", "list", "--interface", "no-such-if"}, 1, "There is no network interface \"no-such-if\""},
        {{"dcp", "list", "--interface", "lo"}, 1, "not an Ethernet interface"},
        {{"dcp", "blink", "--interface", "no-such-if", "--mac", Mac}, 1, "There is no network interface"},
        // The project is read, and its name checked, before the interface is opened.
        {{"dcp", "set", badName, "--interface", "no-such-if", "--mac", Mac},
         1,
         "suggested: \"line-2\". Nothing was sent"},
        {{"dcp", "set", noAddress, "--interface", "no-such-if", "--mac", Mac},
         1,
         "PROFINET_IP1 is not an octet"},
        {{"dcp", "set", missing, "--interface", "no-such-if", "--mac", Mac}, 1, "ParGen.xml: no such file"},
    };
    for (const Case& c : cases) {
        std::string line;
        // The arguments are joined so the trace shows which command line failed.
        for (const std::string& a : c.args)
            line += a + " ";
        SCOPED_TRACE(line);
        const CliRun run = runCliInProcess(c.args);
        EXPECT_EQ(run.code, c.code) << run.err;
        EXPECT_NE(run.err.find(c.err), std::string::npos) << run.err;
        // Not one case writes to stdout, including those that fail late.
        EXPECT_EQ(run.out, "");
    }
}

} // namespace
} // namespace uc::test

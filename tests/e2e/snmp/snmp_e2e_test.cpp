// End to end on loopback: project documents -> uc51820-cli compile and job -> Ethernet_Update.exe ->
// uc51820-sim, whose application then serves SNMP as the written image says; net-snmp's own tools
// (snmpget, snmpset, snmptrapd) with the generated MIB, and uc51820-cli snmp, talk to it. Each test
// has its own 127.0.0.x address.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <netinet/in.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "support/spawn.hpp"
#include "support/temp_dir.hpp"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

using uc::test::spawn;
using uc::test::waitExit;

struct ToolRun {
    int status = -1;
    std::string output; // stdout and stderr
};

// Starts args through the support spawn, waits for it, and returns its status with everything it
// wrote to log.
ToolRun run(const std::vector<std::string>& args, const fs::path& log) {
    ToolRun r;
    r.status = waitExit(spawn(args, log));
    r.output = uc::test::readFile(log);
    return r;
}

std::string bin(const char* name) {
    return (uc::test::binDir() / name).string();
}

// Asks the shell whether name can be found on PATH; command -v exits 0 only when it finds it, and
// all output is discarded.
bool haveTool(const char* name) {
    return std::system((std::string("command -v ") + name + " >/dev/null 2>&1").c_str()) == 0;
}

// The simulator is started with these ports for SNMP and its traps. The cases also use 16163, on
// which nothing listens, to provoke time-outs.
constexpr const char* Snmp_Port = "16161";
constexpr const char* Trap_Port = "16162";

// The access table: read records of two communities (one of them with change traps to this test's
// address), one without a name, one that reads what the write record holds; write records of a
// third community.
std::string trapDocument(const std::string& address) {
    // Only the first read row has On_Change Y, so level is the one record whose change sends a
    // trap, to address. The third row has no description, and the MIB names it bufferinval3.
    // feedback reads position 16 for 32 bits, the same span the setpoint write row fills.
    const auto read = [&](const char* community, const char* type, const char* onChange, const char* position,
                          const char* bits, const char* description) {
        return std::string("<row Enable=\"Y\" Community_Name=\"") + community + "\" Type=\"" + type +
               "\" On_Change=\"" + onChange + "\" On_Command=\"N\" On_Timer=\"N\" Time=\"\" Position=\"" +
               position + "\" Bit=\"0\" NumBits=\"" + bits + "\" Description=\"" + description +
               "\" IP_Address=\"" + address + "\" Conversion=\"None\" Mnemonic=\"\" />";
    };
    // Write rows all use the community private and carry no trap or address attributes.
    const auto write = [](const char* type, const char* position, const char* bits, const char* description) {
        return std::string("<row Enable=\"Y\" Community_Name=\"private\" Type=\"") + type + "\" Position=\"" +
               position + "\" Bit=\"0\" NumBits=\"" + bits + "\" Description=\"" + description +
               "\" Conversion=\"None\" Mnemonic=\"\" />";
    };
    return "<?xml version=\"1.0\"?>\n<SNMP_Trap><SNMP_Trap_Read>" +
           read("public", "Int", "Y", "0", "16", "level") + read("harbor", "String", "N", "4", "4", "tag") +
           read("public", "Int", "N", "8", "8", "") + read("public", "Int", "N", "16", "32", "feedback") +
           "</SNMP_Trap_Read><SNMP_Trap_Write>" + write("Int", "16", "32", "setpoint") +
           write("String", "24", "8", "note") + "</SNMP_Trap_Write></SNMP_Trap><!--SW_VERSION = 1.200-->\n";
}

// Holds the ParGen text of one SNMPv3 user setting; hex marks a privacy key given as hex digits
// instead of a pass phrase.
struct V3 {
    const char* level; // the ParGen text
    const char* authMode;
    const char* auth;
    const char* privMode;
    const char* priv;
    bool hex;
};

// All three SNMP versions are enabled with the user operator. The station name plantsnmp is what
// the agent answers for sysName and hellostring.
std::string parGenDocument(const V3& v3) {
    std::string keys =
        "<SNMP_Name_of_Station>plantsnmp</SNMP_Name_of_Station><SNMP_Contact>Ops</SNMP_Contact>"
        "<SNMP_Location>Hall C</SNMP_Location><SNMP_VERSION1>1</SNMP_VERSION1>"
        "<SNMP_VERSION2>1</SNMP_VERSION2><SNMP_VERSION3>1</SNMP_VERSION3>"
        "<SNMP_VER3_USER>operator</SNMP_VER3_USER>";
    keys += std::string("<SNMP_VER3_SECURITY_LEVEL>") + v3.level + "</SNMP_VER3_SECURITY_LEVEL>";
    keys += std::string("<SNMP_VER3_AUTHORITY>") + v3.auth + "</SNMP_VER3_AUTHORITY>";
    keys += std::string("<SNMP_VER3_AUTHORITY_MODE>") + v3.authMode + "</SNMP_VER3_AUTHORITY_MODE>";
    keys += std::string("<SNMP_VER3_PRIVACY>") + v3.priv + "</SNMP_VER3_PRIVACY>";
    keys += std::string("<SNMP_VER3_PRIVACY_MODE>") + v3.privMode + "</SNMP_VER3_PRIVACY_MODE>";
    keys += std::string("<SNMP_VER3_PRIVACY_HEX>") + (v3.hex ? "1" : "0") + "</SNMP_VER3_PRIVACY_HEX>";
    return "<?xml version=\"1.0\"?>\n<Par_Gen>" + keys + "</Par_Gen><!--SW_VERSION = 1.200-->\n";
}

// Used by every test that does not vary the SNMPv3 settings.
const V3 Auth_Priv_Sha_Des{"Auth Priv", "SHA", "authsecret1", "DES", "privsecret2", false};

class SnmpEndToEnd : public ::testing::Test {
protected:
    void SetUp() override {
        // UC51820_E2E_ADDRESS lets a runner give each test its own loopback address; without it
        // every test uses 127.0.0.80.
        const char* a = std::getenv("UC51820_E2E_ADDRESS");
        address = a ? a : "127.0.0.80";
        fs::create_directories(project / "bin");
        fs::create_directories(ws / "MASTER");
        fs::copy_file(fs::path(UC51820_WORKSPACE_DIR) / "Ethernet_Update.exe", ws / "Ethernet_Update.exe");
        // Writes the test firmware into MASTER; a failure here stops the test before any tool
        // runs.
        ASSERT_EQ(
            run({bin("uc51820-sim"), "--write-test-firmware", (ws / "MASTER" / "Sim51820.sim").string()},
                ws / "firmware.log")
                .status,
            0);
        // The access table is written with this test's address, so change traps come back to a
        // receiver listening on it.
        uc::test::writeFile(project / "SNMP_Trap.xml", trapDocument(address));
    }

    void TearDown() override {
        // Each started process is killed and then waited for, so none is left running or unreaped;
        // -1 marks one that was never started.
        for (pid_t pid : {sim, trapd})
            if (pid > 0) {
                ::kill(pid, SIGKILL);
                waitExit(pid);
            }
    }

    // Compile, write the job, generate the MIB and let the update tool write the converter.
    void update(const V3& v3) {
        // The steps run in this order, and each must exit 0 before the next: compile the project,
        // write GATEWAY.mib into it for the net-snmp tools, write the update job for this address,
        // then run the copied update tool.
        uc::test::writeFile(project / "ParGen.xml", parGenDocument(v3));
        ToolRun r = run({bin("uc51820-cli"), "compile", project.string()}, ws / "compile.log");
        ASSERT_EQ(r.status, 0) << r.output;
        r = run({bin("uc51820-cli"), "mib", project.string(), "-o", (project / "GATEWAY.mib").string()},
                ws / "mib.log");
        ASSERT_EQ(r.status, 0) << r.output;
        r = run({bin("uc51820-cli"), "job", ws.path().string(), "Plant", "--ip", address}, ws / "job.log");
        ASSERT_EQ(r.status, 0) << r.output;
        r = run({(ws / "Ethernet_Update.exe").string()}, ws / "tool.log");
        // A failing tool shows its own output and the simulator's log. After it succeeds, the loop
        // below waits at most 2 s (200 × 10 ms) for the agent line naming this address, and goes
        // on without failing if it never comes.
        ASSERT_EQ(r.status, 0) << r.output << uc::test::readFile(ws / "sim.log");
        // The application serves the new image once it runs.
        for (int i = 0; i < 200 && simLog().find("SNMP agent on " + address) == std::string::npos; ++i)
            std::this_thread::sleep_for(10ms);
    }

    void startSimulator(std::vector<std::string> options = {}) {
        std::vector<std::string> args{bin("uc51820-sim"), "--address",    address,
                                      "--flash",          flash.string(), "--snmp-port",
                                      Snmp_Port,          "--trap-port",  Trap_Port};
        args.insert(args.end(), options.begin(), options.end());
        // Startup waits up to 5 s (500 × 10 ms) for the flash file to appear, and fails with
        // sim.log shown if it never does.
        sim = spawn(args, ws / "sim.log");
        ASSERT_GT(sim, 0);
        for (int i = 0; i < 500 && !fs::exists(flash); ++i)
            std::this_thread::sleep_for(10ms);
        ASSERT_TRUE(fs::exists(flash)) << simLog();
    }

    std::string simLog() { return uc::test::readFile(ws / "sim.log"); }

    // A net-snmp tool with the generated module loaded; its output and exit status.
    ToolRun tool(const char* name, std::vector<std::string> args) {
        // -M lists the folders searched for MIB modules, the standard ones and the project holding
        // GATEWAY.mib; -m GATEWAY loads it so names like GATEWAY::level resolve. -t 0.3 and -r 1
        // limit a silent agent to two tries of 0.3 s each. -On prints numeric OIDs, which the
        // expected answers use.
        std::vector<std::string> all{
            name,  "-M",      uc::test::smiModulesDir().string() + ":" + project.string(),
            "-m",  "GATEWAY", "-t",
            "0.3", "-r",      "1",
            "-On"};
        all.insert(all.end(), args.begin(), args.end());
        // Each tool's output goes to a log named after it and is read back after the run.
        return run(all, ws / (std::string(name) + ".log"));
    }

    std::string agent() const { return address + ":" + Snmp_Port; }

    uc::test::TempDir ws;
    fs::path project = ws / "PROJECTS" / "Plant";
    fs::path flash = ws / "flash.bin";
    std::string address;
    pid_t sim = -1;
    pid_t trapd = -1;
};

// The numeric prefix of the converter's objects as printed with -On. Read rows appear below it
// under .4.9.n and write rows under .5.9.n, with n counting rows of each kind in order.
const std::string Data = ".1.3.6.1.4.1.32473.1.1.1";

// The cases are tried with both v1 and v2c. A community asking for another community's object gets
// "No Such Object" in v2c, while an unknown community gets no answer at all, so snmpget times out.
TEST_F(SnmpEndToEnd, EveryRecordAnswersItsCommunityAndNoOther) {
    if (!haveTool("snmpget"))
        GTEST_SKIP() << "snmpget (package snmp) is not installed";
    startSimulator();
    update(Auth_Priv_Sha_Des);
    struct Case {
        const char* community;
        const char* object;
        const char* answer; // in the output; nullptr: no answer at all
    } const cases[] = {
        {"public", "GATEWAY::level.0", ".1.3.6.1.4.1.32473.1.1.1.4.9.1.0 = INTEGER: 0"},
        {"harbor", "GATEWAY::tag.0", ".1.3.6.1.4.1.32473.1.1.1.4.9.2.0 = Hex-STRING: 00 00 00 00"},
        {"public", "GATEWAY::bufferinval3.0", ".1.3.6.1.4.1.32473.1.1.1.4.9.3.0 = INTEGER: 0"},
        {"private", "GATEWAY::setpoint.0", ".1.3.6.1.4.1.32473.1.1.1.5.9.1.0 = INTEGER: 0"},
        {"harbor", "GATEWAY::hellostring.0", "= STRING: \"plantsnmp\""},
        {"private", "GATEWAY::countin.0", "= INTEGER: 4"},
        {"public", "SNMPv2-SMI::mib-2.1.5.0", "= STRING: \"plantsnmp\""}, // sysName
        {"public", "GATEWAY::tag.0", "= No Such Object available on this agent at this OID"},
        {"wrongcommunity", "GATEWAY::level.0", nullptr},
    };
    for (const char* version : {"1", "2c"})
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string("v") + version + " " + c.community + " " + c.object);
            const ToolRun r = tool("snmpget", {"-v", version, "-c", c.community, agent(), c.object});
            // A null answer expects a non-zero exit and the time-out text.
            if (!c.answer) {
                EXPECT_NE(r.status, 0);
                EXPECT_NE(r.output.find("Timeout: No Response"), std::string::npos) << r.output;
            } else if (std::string(version) == "1" &&
                       std::string(c.answer).find("No Such Object") != std::string::npos) {
                // v1 has no "No Such Object" answer, so noSuchName is expected instead.
                EXPECT_NE(r.output.find("noSuchName"), std::string::npos) << r.output;
            } else {
                EXPECT_NE(r.output.find(c.answer), std::string::npos) << r.output;
            }
        }
}

// With --plc-echo, -1234 set on setpoint reads back from feedback over the same span. The note
// reads back as "pump A" followed by two zero bytes filling its 8.
TEST_F(SnmpEndToEnd, SetIsEchoedIntoTheReadArrayAndReadRecordsAreNotWritable) {
    if (!haveTool("snmpset"))
        GTEST_SKIP() << "snmpset (package snmp) is not installed";
    startSimulator({"--plc-echo"});
    update(Auth_Priv_Sha_Des);
    ToolRun r = tool("snmpset", {"-v", "2c", "-c", "private", agent(), "GATEWAY::setpoint.0", "i", "-1234",
                                 "GATEWAY::note.0", "s", "pump A"});
    // Both values go in one request, so both must be accepted.
    ASSERT_EQ(r.status, 0) << r.output;
    r = tool("snmpget", {"-v", "2c", "-c", "public", agent(), "GATEWAY::feedback.0"});
    EXPECT_NE(r.output.find("= INTEGER: -1234"), std::string::npos) << r.output;
    r = tool("snmpget", {"-v", "2c", "-c", "private", agent(), "GATEWAY::note.0"});
    EXPECT_NE(r.output.find("= Hex-STRING: 70 75 6D 70 20 41 00 00"), std::string::npos)
        << r.output; // zeros after

    // Each refusal is checked by the reason net-snmp prints: a read row is notWritable, 17 bytes
    // do not fit the 8-byte note, a string for an integer is wrongType, and bufferoutblk1 through
    // public is noAccess.
    struct Case {
        std::vector<std::string> set;
        const char* reason;
    } const cases[] = {
        {{"-c", "public", agent(), "GATEWAY::level.0", "i", "5"}, "notWritable"},
        {{"-c", "private", agent(), "GATEWAY::note.0", "s", "more than 8 bytes"}, "wrongLength"},
        {{"-Ir", "-c", "private", agent(), "GATEWAY::setpoint.0", "s", "x"},
         "wrongType"}, // -Ir: the agent checks
        {{"-c", "public", agent(), "GATEWAY::bufferoutblk1.0", "x", "00"}, "noAccess"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args{"-v", "2c"};
        args.insert(args.end(), c.set.begin(), c.set.end());
        r = tool("snmpset", args);
        EXPECT_NE(r.status, 0);
        EXPECT_NE(r.output.find(c.reason), std::string::npos) << r.output;
    }
}

// One simulator serves all four cases; update rewrites its image with each user setting before the
// checks.
TEST_F(SnmpEndToEnd, SnmpV3UserAtEachSecurityLevel) {
    if (!haveTool("snmpget"))
        GTEST_SKIP() << "snmpget (package snmp) is not installed";
    startSimulator();
    struct Case {
        V3 v3;
        std::vector<std::string> right; // the user's own options
        const char* wrongAuth;          // a wrong authentication pass phrase (nullptr: no authentication)
        std::vector<std::string> wrongPriv;
    } const cases[] = {
        {{"NoAuth NoPriv", "MD5", "", "DES", "", false}, {"-l", "noAuthNoPriv"}, nullptr, {}},
        {{"Auth NoPriv", "MD5", "authsecret1", "DES", "", false},
         {"-l", "authNoPriv", "-a", "MD5", "-A", "authsecret1"},
         "authsecret9",
         {}},
        {Auth_Priv_Sha_Des,
         {"-l", "authPriv", "-a", "SHA", "-A", "authsecret1", "-x", "DES", "-X", "privsecret2"},
         "authsecret9",
         {"-l", "authPriv", "-a", "SHA", "-A", "authsecret1", "-x", "DES", "-X", "privsecret9"}},
        {{"Auth Priv", "SHA", "authsecret1", "AES", "00112233445566778899aabbccddeeff", true},
         {"-l", "authPriv", "-a", "SHA", "-A", "authsecret1", "-x", "AES", "-3K",
          "0x00112233445566778899aabbccddeeff"},
         "authsecret9",
         {"-l", "authPriv", "-a", "SHA", "-A", "authsecret1", "-x", "AES", "-3K",
          "0x00112233445566778899aabbccddeef0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.v3.level) + " " + c.v3.privMode + (c.v3.hex ? " hex" : ""));
        update(c.v3);
        // Asks for one read and one write object in one request, so a working user must read both.
        const auto v3get = [&](const char* user, std::vector<std::string> options) {
            std::vector<std::string> args{"-v", "3", "-u", user};
            args.insert(args.end(), options.begin(), options.end());
            args.insert(args.end(), {agent(), "GATEWAY::level.0", "GATEWAY::setpoint.0"});
            return tool("snmpget", args);
        };
        ToolRun r = v3get("operator", c.right);
        EXPECT_EQ(r.status, 0) << r.output;
        EXPECT_NE(r.output.find(Data + ".4.9.1.0 = INTEGER: 0"), std::string::npos) << r.output;
        EXPECT_NE(r.output.find(Data + ".5.9.1.0 = INTEGER: 0"), std::string::npos) << r.output;
        // A user the image does not hold is refused whatever its security options.
        r = v3get("intruder", c.right);
        EXPECT_NE(r.output.find("Unknown user name"), std::string::npos) << r.output;
        if (c.wrongAuth) {
            // Copies the right options and replaces only the value after -A, so the failure can
            // only come from the pass phrase.
            std::vector<std::string> wrong = c.right;
            for (size_t i = 0; i + 1 < wrong.size(); ++i)
                if (wrong[i] == "-A")
                    wrong[i + 1] = c.wrongAuth;
            r = v3get("operator", wrong);
            EXPECT_NE(r.output.find("Authentication failure"), std::string::npos) << r.output;
        }
        // wrongPriv differs from the right options only in the privacy secret: the DES pass
        // phrase, or the last byte of the AES hex key.
        if (!c.wrongPriv.empty()) {
            r = v3get("operator", c.wrongPriv);
            EXPECT_NE(r.status, 0) << r.output; // the agent cannot decrypt: no value, a time-out
            EXPECT_EQ(r.output.find("INTEGER"), std::string::npos) << r.output;
        }
        // A request below the user's level is refused by the access rules, never answered with a value.
        if (c.wrongAuth) {
            // For the noAuthNoPriv user wrongAuth is null, so this step runs only for users at a
            // higher level.
            r = v3get("operator", {"-l", "noAuthNoPriv"});
            EXPECT_EQ(r.output.find("INTEGER"), std::string::npos) << r.output;
        }
    }
}

TEST_F(SnmpEndToEnd, ChangeTrapReachesSnmptrapd) {
    if (!haveTool("snmptrapd"))
        GTEST_SKIP() << "snmptrapd (package snmptrapd) is not installed";
    uc::test::writeFile(ws / "snmptrapd.conf", "disableAuthorization yes\n");
    const fs::path traps = ws / "traps.log";
    // snmptrapd runs in the foreground without its default configuration files. It uses a
    // configuration that turns off its authorization so every trap is logged, and writes "TRAP"
    // plus the variables to traps.log, listening on this test's trap address. It is started before
    // the simulator and the update.
    trapd = spawn({"snmptrapd", "-f", "-n", "-C", "-c", (ws / "snmptrapd.conf").string(), "-M",
                   uc::test::smiModulesDir().string() + ":" + project.string(), "-m", "GATEWAY", "-On", "-Lf",
                   traps.string(), "-F", "TRAP %v\n", address + ":" + Trap_Port},
                  ws / "snmptrapd.out");
    ASSERT_GT(trapd, 0);
    const fs::path plc = ws / "plc.txt";
    // The simulator takes the PLC values from this file, and level starts at 1.
    uc::test::writeFile(plc, "level = 1\n");
    startSimulator({"--plc-file", plc.string()});
    update(Auth_Priv_Sha_Des);
    std::this_thread::sleep_for(300ms); // the first value is taken without a trap
    uc::test::writeFile(plc, "# changed by the IO controller\nlevel = 4660\n");
    // snmpTrapOID.0 naming the trap, a tab as the -F format prints it, then the level object with
    // its new value.
    const std::string expected =
        ".1.3.6.1.6.3.1.1.4.1.0 = OID: .1.3.6.1.4.1.32473.1.1.2.1.1\t" + Data + ".4.9.1.0 = INTEGER: 4660";
    std::string log;
    // Polls traps.log up to 300 times at 20 ms, 6 s in all.
    for (int i = 0; i < 300 && log.find(expected) == std::string::npos; ++i) {
        std::this_thread::sleep_for(20ms);
        log = uc::test::readFile(traps);
    }
    EXPECT_NE(log.find(expected), std::string::npos) << log << "\n" << simLog();
}

TEST_F(SnmpEndToEnd, CommandLineGetsWalksSetsAndTests) {
    // Needs no net-snmp tool, so unlike the others this test is never skipped.
    startSimulator({"--plc-echo"});
    update(Auth_Priv_Sha_Des);
    const auto cli = [&](std::vector<std::string> args) {
        std::vector<std::string> all{bin("uc51820-cli"), "snmp"};
        all.insert(all.end(), args.begin(), args.end());
        return run(all, ws / "cli.log");
    };
    const std::string p = project.string();
    // A hex value is accepted and printed back in decimal.
    ToolRun r = cli({"set", p, "--ip", address, "--port", Snmp_Port, "setpoint", "0x10"});
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_EQ(r.output, "setpoint = 16\n");
    // With --plc-echo the set above shows in feedback, read here over SNMPv3.
    r = cli({"get", p, "--ip", address, "--port", Snmp_Port, "--version", "3", "feedback", "hellostring"});
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_EQ(r.output, "feedback = 16\nhellostring = \"plantsnmp\"\n");
    // Without names, get prints every row of the access table, reads then writes in table order,
    // with strings as hex.
    r = cli({"get", p, "--ip", address, "--port", Snmp_Port, "--version", "1"});
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_EQ(r.output, "level = 0\ntag = 0x00000000\nbufferinval3 = 0\nfeedback = 16\nsetpoint = 16\nnote = "
                        "0x0000000000000000\n");
    // walk also reaches objects outside the table, such as countout and bufferoutblk8.
    r = cli({"walk", p, "--ip", address, "--port", Snmp_Port});
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_NE(r.output.find("countout = 2\n"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("bufferoutblk8 = 0x"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("note = 0x0000000000000000\n"), std::string::npos) << r.output;
    r = cli({"test", p, "--ip", address, "--port", Snmp_Port});
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_NE(r.output.find("SNMPv2c community harbor: works\n"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("SNMPv3 user operator (authPriv): works\n"), std::string::npos) << r.output;

    // Status 1 marks a request that fails or is refused, and status 2 an argument the command
    // cannot use, like an unknown name or 127.0.0.256. 4294967296 is 2^32, one past what 32 bits
    // hold. 16163 has no agent, so with 50 ms and no retries the time-out comes quickly.
    struct Case {
        std::vector<std::string> args;
        int status;
        const char* message;
    } const cases[] = {
        {{"set", p, "--ip", address, "--port", Snmp_Port, "setpoint", "4294967296"},
         1,
         "setpoint: the value must lie"},
        {{"set", p, "--ip", address, "--port", Snmp_Port, "level", "1"}, 1, "level is not writable"},
        {{"get", p, "--ip", address, "--port", Snmp_Port, "nosuchname"},
         2,
         "neither an object of the project"},
        {{"get", p, "--ip", "127.0.0.256", "--port", Snmp_Port}, 2, "is not an IPv4 address"},
        {{"get", p, "--ip", address, "--port", "16163", "--timeout-ms", "50", "--retries", "0", "level"},
         1,
         "level: no answer (timeout)"},
        {{"test", p, "--ip", address, "--port", "16163", "--timeout-ms", "50", "--retries", "0"},
         1,
         "SNMPv3 user operator (authPriv): no answer (timeout)"},
    };
    for (const Case& c : cases) {
        r = cli(c.args);
        EXPECT_EQ(r.status, c.status) << r.output;
        EXPECT_NE(r.output.find(c.message), std::string::npos) << r.output;
    }
}

TEST_F(SnmpEndToEnd, OnlyTheApplicationServesTheImageInItsFlash) {
    if (!haveTool("snmpget"))
        GTEST_SKIP() << "snmpget (package snmp) is not installed";
    startSimulator();
    update(Auth_Priv_Sha_Des);
    const auto level = [&] {
        return tool("snmpget", {"-v", "2c", "-c", "public", agent(), "GATEWAY::level.0"});
    };
    // The first run writes the image and serves it; SIGTERM must then end the simulator with
    // status 0.
    ASSERT_EQ(level().status, 0);
    ::kill(sim, SIGTERM);
    ASSERT_EQ(waitExit(sim), 0);
    // Started in its boot loader, the converter serves no SNMP...
    startSimulator({"--start-in-boot"});
    ToolRun r = level();
    EXPECT_NE(r.status, 0);
    EXPECT_NE(r.output.find("Timeout"), std::string::npos) << r.output;
    ::kill(sim, SIGTERM);
    ASSERT_EQ(waitExit(sim), 0);
    // net-snmp's state is kept beside the flash file: two runs so far.
    EXPECT_NE(
        uc::test::readFile(fs::path(flash.string() + ".snmp") / "uc51820-sim.conf").find("engineBoots 2"),
        std::string::npos);
    // ...started in its application, it serves the image its flash holds, with the state it kept.
    startSimulator();
    for (int i = 0; i < 200 && simLog().find("SNMP agent on") == std::string::npos; ++i)
        std::this_thread::sleep_for(10ms);
    // This start has no update, so an answer can only come from the image the flash kept; the poll
    // above gives the agent up to 2 s.
    r = level();
    EXPECT_EQ(r.status, 0) << r.output << simLog();
}

TEST_F(SnmpEndToEnd, AnSnmpPortInUseIsNamed) {
    // The UDP port is taken before the simulator starts, so the run ends by itself with status 1
    // and a message naming the address, the port and --snmp-port.
    const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(16161);
    ::inet_pton(AF_INET, address.c_str(), &a.sin_addr);
    ASSERT_EQ(::bind(fd, reinterpret_cast<const sockaddr*>(&a), sizeof a), 0);
    const ToolRun r =
        run({bin("uc51820-sim"), "--address", address, "--flash", flash.string(), "--snmp-port", Snmp_Port},
            ws / "sim.log");
    ::close(fd);
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.output.find("Cannot serve SNMP on " + address +
                            " port 16161: Address already in use (choose another "
                            "--snmp-port)"),
              std::string::npos)
        << r.output;

    // The default port taken: said, and the boot protocol is served all the same.
    a.sin_port = htons(161);
    // For 161 the simulator is started without --snmp-port. It must name the port, keep running
    // and still serve the boot protocol. The socket is held until the simulator says it listens,
    // and TearDown stops it.
    const int fd161 = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    ASSERT_EQ(::bind(fd161, reinterpret_cast<const sockaddr*>(&a), sizeof a), 0);
    sim = spawn({bin("uc51820-sim"), "--address", address, "--flash", flash.string()}, ws / "sim.log");
    ASSERT_GT(sim, 0);
    for (int i = 0; i < 500 && simLog().find("converter simulator listening") == std::string::npos; ++i)
        std::this_thread::sleep_for(10ms);
    ::close(fd161);
    EXPECT_NE(simLog().find("Cannot serve SNMP on " + address +
                            " port 161: Address already in use (choose another "
                            "--snmp-port)\nSNMP is not served; the boot protocol is\n"),
              std::string::npos)
        << simLog();
    EXPECT_NE(simLog().find("converter simulator listening"), std::string::npos) << simLog();
}

} // namespace

// A FIFO, a device or a socket where a document, a job, an image, the settings or a language file
// is expected: each reader says what is in the way instead of waiting for ever. A hang shows up
// as the test's time-out.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

#include "boot/update_plan.hpp"
#include "core/app/startup.hpp"
#include "core/comm/pargen_document.hpp"
#include "core/device/update_job.hpp"
#include "core/platform/file_read.hpp"
#include "core/snmp/snmp_trap_document.hpp"
#include "not_a_file.hpp"
#include "support/status_text.hpp"
#include "temp_dir.hpp"

namespace {

namespace fs = std::filesystem;
using uc::platform::FileRead;
using uc::test::contains;
using uc::test::Intruder;
using uc::test::Intruders;
using uc::test::makeFifo;
using uc::test::TempDir;

// Puts each kind of entry next to the others in one folder, then reads each entry through
// readRegularFile with a 100-byte limit. The expected failure kind and reason text are listed per
// entry.
TEST(NotAFile, ReadRegularFileNamesWhatStandsThere) {
    TempDir dir;
    uc::test::writeFile(dir / "file", "bytes");
    // A symlink to a regular file is followed and reads like the file itself.
    fs::create_symlink(dir / "file", dir / "link");
    makeFifo(dir / "fifo");
    // A symlink to a FIFO reports the FIFO, so the type check looks at the link's target, not at
    // the link.
    fs::create_symlink(dir / "fifo", dir / "link-to-fifo");
    fs::create_directory(dir / "folder");
    // A dangling link points at "nothing", which never exists. It must read as missing, the same
    // as the absent name.
    fs::create_symlink(dir / "nothing", dir / "dangling");
    // The socket exists on disk only once bind succeeds. A bind failure aborts the test, with
    // errno's text in the message.
    const int s = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(s, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // address was zero-filled, and copying at most size−1 bytes keeps the final NUL even if the
    // path is cut.
    std::strncpy(address.sun_path, (dir / "socket").c_str(), sizeof address.sun_path - 1);
    ASSERT_EQ(::bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address), 0) << std::strerror(errno);

    struct Case {
        const char* name;
        FileRead::Failure failure;
        const char* reason;
    };
    // An empty reason goes with success. Every refusal carries a reason phrase naming what stands
    // there.
    const Case cases[] = {
        {"file", FileRead::Failure::None, ""},
        {"link", FileRead::Failure::None, ""},
        {"fifo", FileRead::Failure::NotAFile, "is a FIFO, not a file"},
        {"link-to-fifo", FileRead::Failure::NotAFile, "is a FIFO, not a file"},
        {"folder", FileRead::Failure::NotAFile, "is a folder, not a file"},
        {"socket", FileRead::Failure::NotAFile, "is a socket, not a file"},
        {"nothing", FileRead::Failure::Missing, "no such file"},
        {"dangling", FileRead::Failure::Missing, "no such file"},
    };
    for (const Case& c : cases) {
        const FileRead read = uc::platform::readRegularFile(dir / c.name, 100);
        EXPECT_EQ(read.failure, c.failure) << c.name;
        EXPECT_EQ(read.reason, c.reason) << c.name;
        // The bytes are compared only for the two cases that read successfully.
        if (read.ok()) {
            EXPECT_EQ(read.bytes, "bytes") << c.name;
        }
    }
    ::close(s);

    // The 5-byte file read with a 4-byte limit gives TooLarge, so the limit is a maximum and one
    // byte over it is refused.
    const FileRead large = uc::platform::readRegularFile(dir / "file", 4);
    EXPECT_EQ(large.failure, FileRead::Failure::TooLarge);
    // Device files missing from the machine are skipped. For those present, only the reason text
    // is checked, not the failure kind.
    for (const char* device : {"/dev/null", "/dev/zero", "/dev/tty"}) {
        if (!fs::exists(device))
            continue;
        const FileRead read = uc::platform::readRegularFile(device, 100);
        EXPECT_EQ(read.reason, "is a device, not a file") << device;
    }
}

TEST(NotAFile, ANodeMadeWithMknodIsADevice) {
    TempDir dir;
    // Making a character device needs privileges that the test may lack. If mknod fails, the test
    // is skipped rather than failed.
    if (::mknod((dir / "node").c_str(), S_IFCHR | 0666, makedev(1, 3)) != 0)
        GTEST_SKIP() << "no device node can be made here (" << std::strerror(errno)
                     << "); /dev/null stands in";
    EXPECT_EQ(uc::platform::readRegularFile(dir / "node", 100).reason, "is a device, not a file");
    // loadParGen puts the file's own name and a colon in front of readRegularFile's reason.
    EXPECT_EQ(uc::comm::loadParGen(dir / "node").error,
              std::optional<std::string>("node: is a device, not a file"));
}

TEST(NotAFile, DocumentReadersReportIt) {
    // Each intruder from the shared list is made under both document names in a fresh folder. Both
    // readers must return the intruder's reason behind their own file name.
    for (const Intruder& in : Intruders) {
        TempDir dir;
        in.make(dir / "ParGen.xml");
        in.make(dir / "SNMP_Trap.xml");
        EXPECT_EQ(uc::comm::loadParGen(dir / "ParGen.xml").error, "ParGen.xml: " + std::string(in.reason))
            << in.what;
        EXPECT_EQ(uc::snmp::loadSnmpTrap(dir / "SNMP_Trap.xml").error,
                  "SNMP_Trap.xml: " + std::string(in.reason))
            << in.what;
    }
}

// The settings file and the English language file are both intruders. Start-up must still finish,
// with "English" as the language and the built-in texts left in place.
TEST(NotAFile, SettingsAndLanguageAtStartUp) {
    for (const Intruder& in : Intruders) {
        TempDir dir;
        fs::create_directories(dir / "LANGUAGE");
        in.make(dir / "Travio.xml");
        in.make(dir / "LANGUAGE" / "English.lng");
        uc::app::AppState state;
        uc::i18n::StringTable strings;
        const uc::app::StartupReport report = uc::app::startUp(state, strings, dir.path());
        // The settings failure is reported, not fatal. The report carries it and start-up still
        // returns.
        ASSERT_TRUE(report.settingsError) << in.what;
        EXPECT_EQ(*report.settingsError, "Travio.xml: " + std::string(in.reason)) << in.what;
        EXPECT_EQ(state.Language, "English");
        EXPECT_EQ(strings[0], uc::i18n::StringTable()[0]); // the built-in texts
        // Reading the language file directly also refuses, so the built-in texts seen above come
        // from that refusal.
        EXPECT_FALSE(strings.Read_Lang_File(dir / "LANGUAGE" / "English.lng"));
    }
}

// Covers two paths: a job file that is itself an intruder, and a plan whose named image is an
// intruder.
TEST(NotAFile, UpdateJobAndTheImagesItNames) {
    for (const Intruder& in : Intruders) {
        TempDir dir;
        in.make(dir / "job.xml");
        const auto job = uc::boot::readUpdatePlan(dir / "job.xml");
        ASSERT_TRUE(std::holds_alternative<std::string>(job)) << in.what;
        EXPECT_TRUE(contains(std::get<std::string>(job), "job.xml: " + std::string(in.reason)))
            << std::get<std::string>(job);

        fs::create_directories(dir / "MASTER");
        fs::create_directories(dir / "PROJECTS" / "P" / "bin");
        // The master image is the intruder while the project image is an ordinary file. The
        // compile step still succeeds, so it does not read the image's contents.
        in.make(dir / "MASTER" / "Sim51820.sim");
        uc::test::writeFile(dir / "PROJECTS" / "P" / "bin" / "bank.bin", std::string(26624, 'C'));
        ASSERT_FALSE(uc::test::errorOf(uc::device::Compile_XML_Parameter(
            {"127.0.0.1", dir / "MASTER", dir / "PROJECTS" / "P", {}}, dir.path())));
        // The plan is read back from the folder the compile step was given. Only at this read does
        // the image intruder surface.
        const auto plan = uc::boot::readUpdatePlan(dir / "Ethernet_Update.xml");
        ASSERT_TRUE(std::holds_alternative<std::string>(plan)) << in.what;
        // Here the image name is followed by a space, not by the colon used when the job file
        // itself is refused.
        EXPECT_TRUE(contains(std::get<std::string>(plan), "Sim51820.sim " + std::string(in.reason)))
            << std::get<std::string>(plan);
    }
}

} // namespace

/*
 * Checks the platform's file writes: writeFileAtomic, which replaces a regular file and writes in
 * place to devices, FIFOs and pipes, and writeFileKeepingBad, which first keeps an unreadable
 * document as <name>.bad. Each test builds the target in a fresh TempDir, often next to a second
 * "outside" folder that must stay unchanged. The checks cover the resulting contents, the kind of
 * the target and the exact folder listing, so any temporary file that is left behind fails the
 * test. Device nodes and killed child processes are made by the helpers; where the machine cannot
 * make a node, the test is skipped.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "core/platform/atomic_file.hpp"
#include "support/status_text.hpp"
#include "temp_dir.hpp"

namespace {

using uc::test::TempDir;
namespace fs = std::filesystem;

// Names are sorted so that listings compare equal whatever order the folder returns them in.
std::vector<std::string> entries(const fs::path& dir) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir))
        names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// An empty optional means no error, which counts as not containing the text.
bool contains(const std::optional<std::string>& error, const std::string& part) {
    return error && error->find(part) != std::string::npos;
}

// Makes a device node and checks it can be opened for writing; the reason when this machine
// does not allow that (no CAP_MKNOD, a folder mounted nodev, a device cgroup).
std::optional<std::string> makeDevice(const fs::path& path, mode_t type, unsigned major, unsigned minor,
                                      mode_t mode = 0666) {
    // The umask can clear bits of the mknod mode, so chmod then sets the exact mode asked for.
    if (::mknod(path.c_str(), type | mode, makedev(major, minor)) != 0)
        return "mknod " + path.filename().string() + ": " + std::strerror(errno);
    ::chmod(path.c_str(), mode);
    // Only writable character devices are opened as a check; O_NONBLOCK keeps open from waiting.
    if (type == S_IFCHR && (mode & 0222) != 0) {
        const int fd = ::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            return "open " + path.filename().string() + ": " + std::strerror(errno);
        ::close(fd);
    }
    // No reason means the node is usable.
    return std::nullopt;
}

// A process that writes `size` bytes to `target` and is killed in the middle of it (its file
// size limit is reached), leaving its temporary file behind.
void killedWrite(const fs::path& target, size_t size) {
    // The write runs in a forked child so that the signal kills only that process.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // No core file is left behind by the kill.
        const rlimit noCore{0, 0};
        ::setrlimit(RLIMIT_CORE, &noCore);
        // With a 4096-byte size limit, writing 1 MiB passes the limit, and SIGXFSZ with its
        // default action ends the process partway through the write.
        const rlimit small{4096, 4096};
        ::setrlimit(RLIMIT_FSIZE, &small);
        ::signal(SIGXFSZ, SIG_DFL);
        (void)uc::test::errorOf(uc::platform::writeFileAtomic(target, std::string(size, 'k')));
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // Only a death by SIGXFSZ proves the write was cut off rather than finished or failed cleanly.
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGXFSZ) << "status " << status;
}

// ---------------------------------------------------------------------------------------------
// Keeping an unreadable document as <name>.bad before it is replaced

TEST(KeepingBad, KeepsTheDocumentThenReplacesIt) {
    // The test runs both with and without an earlier .bad file; an earlier copy is replaced by the
    // current broken document.
    for (const bool olderCopy : {false, true}) {
        TempDir dir;
        uc::test::writeFile(dir / "ParGen.xml", "<broken");
        if (olderCopy)
            uc::test::writeFile(dir / "ParGen.xml.bad", "an older copy");
        ASSERT_FALSE(uc::test::errorOf(uc::platform::writeFileKeepingBad(dir / "ParGen.xml", "<Par_Gen/>")));
        EXPECT_EQ(uc::test::readFile(dir / "ParGen.xml.bad"), "<broken");
        EXPECT_EQ(uc::test::readFile(dir / "ParGen.xml"), "<Par_Gen/>");
        // Only the document and its .bad copy remain, with no temporary file.
        EXPECT_EQ(entries(dir.path()), (std::vector<std::string>{"ParGen.xml", "ParGen.xml.bad"}));
    }
}

TEST(KeepingBad, ADocumentThatIsGoneIsSimplyWritten) {
    TempDir dir;
    // With no document there is nothing to keep, so no .bad file is made.
    ASSERT_FALSE(uc::test::errorOf(uc::platform::writeFileKeepingBad(dir / "SNMP_Trap.xml", "<SNMP_Trap/>")));
    EXPECT_EQ(entries(dir.path()), std::vector<std::string>{"SNMP_Trap.xml"});
}

// Whatever is in the way of the copy, the document stays as it is and nothing outside the
// folder changes.
TEST(KeepingBad, WhenTheCopyCannotBeKeptTheDocumentIsNotReplaced) {
    // place puts an obstacle at the .bad path, and said is the text the error must contain to
    // describe it.
    struct Case {
        const char* name;
        void (*place)(const fs::path& bad, const fs::path& outside);
        const char* said;
    } const cases[] = {
        {"folder", [](const fs::path& bad, const fs::path&) { fs::create_directory(bad); }, "a folder"},
        {"link to a file outside",
         [](const fs::path& bad, const fs::path& outside) {
             uc::test::writeFile(outside / "victim", "outside");
             fs::create_symlink(outside / "victim", bad);
         },
         "a link"},
        {"link to nothing",
         [](const fs::path& bad, const fs::path& outside) { fs::create_symlink(outside / "created", bad); },
         "a link"},
        {"link to a folder outside",
         [](const fs::path& bad, const fs::path& outside) { fs::create_directory_symlink(outside, bad); },
         "a link"},
        {"read-only file",
         [](const fs::path& bad, const fs::path&) {
             uc::test::writeFile(bad, "older");
             fs::permissions(bad, fs::perms::owner_read);
         },
         "read-only"},
        {"FIFO", [](const fs::path& bad, const fs::path&) { ::mkfifo(bad.c_str(), 0666); }, "a FIFO"},
    };
    // For each obstacle the error must name the .bad file, its kind and "not replaced". The
    // document, the outside folder and any link target must all be left unchanged.
    for (const Case& c : cases) {
        TempDir dir, outside;
        const fs::path doc = dir / "Travio.xml";
        const fs::path bad = dir / "Travio.xml.bad";
        uc::test::writeFile(doc, "<Conf_Settings>");
        c.place(bad, outside.path());
        const auto outsideBefore = entries(outside.path());
        const auto error = uc::test::errorOf(uc::platform::writeFileKeepingBad(doc, "<Conf_Settings/>"));
        ASSERT_TRUE(error) << c.name;
        EXPECT_TRUE(contains(error, "Travio.xml.bad")) << *error;
        EXPECT_TRUE(contains(error, c.said)) << *error;
        EXPECT_TRUE(contains(error, "not replaced")) << *error;
        EXPECT_EQ(uc::test::readFile(doc), "<Conf_Settings>") << c.name;
        EXPECT_EQ(entries(outside.path()), outsideBefore) << c.name;
        if (fs::exists(outside / "victim")) {
            EXPECT_EQ(uc::test::readFile(outside / "victim"), "outside");
        }
        EXPECT_EQ(entries(dir.path()), (std::vector<std::string>{"Travio.xml", "Travio.xml.bad"})) << c.name;
    }
}

// A FIFO in place of the document gets an error, stays a FIFO, and no .bad file is made.
TEST(KeepingBad, ADocumentThatIsNotARegularFileIsNeitherOpenedNorReplaced) {
    TempDir dir;
    ASSERT_EQ(::mkfifo((dir / "ParGen.xml").c_str(), 0666), 0);
    const auto error = uc::test::errorOf(uc::platform::writeFileKeepingBad(dir / "ParGen.xml", "<Par_Gen/>"));
    EXPECT_TRUE(contains(error, "a FIFO")) << error.value_or("written");
    EXPECT_TRUE(fs::is_fifo(dir / "ParGen.xml"));
    EXPECT_EQ(entries(dir.path()), std::vector<std::string>{"ParGen.xml"});
}

// ---------------------------------------------------------------------------------------------
// Where a write may go

TEST(WriteTarget, ACharacterDeviceIsWrittenInPlace) {
    TempDir dir;
    // Major 1 minor 3 is /dev/null on Linux, so the write succeeds.
    if (const auto why = makeDevice(dir / "null", S_IFCHR, 1, 3))
        GTEST_SKIP() << "no device node: " << *why;
    ASSERT_FALSE(uc::test::errorOf(uc::platform::writeFileAtomic(dir / "null", "image bytes")));
    EXPECT_TRUE(fs::is_character_file(dir / "null"));
    // The node is written in place; no temporary file is made and no rename happens.
    EXPECT_EQ(entries(dir.path()), std::vector<std::string>{"null"});

    // A device that fails the write gives its error; the node stays.
    if (const auto why = makeDevice(dir / "full", S_IFCHR, 1, 7))
        GTEST_SKIP() << "no device node: " << *why;
    // Major 1 minor 7 is /dev/full, whose writes fail with ENOSPC.
    const auto error = uc::test::errorOf(uc::platform::writeFileAtomic(dir / "full", "x"));
    EXPECT_TRUE(contains(error, std::strerror(ENOSPC))) << error.value_or("written");
    EXPECT_TRUE(fs::is_character_file(dir / "full"));

    // A device nobody may write to is refused like a read-only file.
    if (const auto why = makeDevice(dir / "ro", S_IFCHR, 1, 3, 0444))
        GTEST_SKIP() << "no device node: " << *why;
    // Mode 0444 lets nobody write, so the device is refused.
    EXPECT_TRUE(contains(uc::test::errorOf(uc::platform::writeFileAtomic(dir / "ro", "x")), "read-only"));
    EXPECT_EQ(entries(dir.path()), (std::vector<std::string>{"full", "null", "ro"}));
}

TEST(WriteTarget, APipeBehindProcSelfFdIsWrittenLikeStdout) {
    int p[2];
    ASSERT_EQ(::pipe(p), 0);
    // For the write end of the pipe, this path leads to the pipe itself.
    const fs::path target = "/proc/self/fd/" + std::to_string(p[1]);
    if (!fs::exists(target)) {
        ::close(p[0]);
        ::close(p[1]);
        GTEST_SKIP() << "no /proc here";
    }
    EXPECT_FALSE(uc::test::errorOf(uc::platform::writeFileAtomic(target, "to stdout")));
    ::close(p[1]);
    char buffer[64] = {};
    // Nine bytes, the length of "to stdout".
    EXPECT_EQ(::read(p[0], buffer, sizeof buffer), 9);
    EXPECT_STREQ(buffer, "to stdout");
    ::close(p[0]);
}

TEST(WriteTarget, AFifoNobodyReadsIsRefusedAtOnce) {
    TempDir dir;
    ASSERT_EQ(::mkfifo((dir / "out").c_str(), 0666), 0);
    const auto error = uc::test::errorOf(uc::platform::writeFileAtomic(dir / "out", "x"));
    // With no reader, the write is refused at once instead of blocking.
    EXPECT_TRUE(contains(error, "nobody reads")) << error.value_or("written");
    EXPECT_TRUE(fs::is_fifo(dir / "out"));
    EXPECT_EQ(entries(dir.path()), std::vector<std::string>{"out"});
}

// Opens the FIFO for reading without waiting for a writer, then reads in blocking mode.
int openReader(const fs::path& fifo) {
    // A nonblocking read open of a FIFO succeeds without a writer; the flag is then cleared so
    // that reads wait.
    const int fd = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd >= 0)
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

TEST(WriteTarget, AFifoIsWrittenWhileItIsRead) {
    TempDir dir;
    ASSERT_EQ(::mkfifo((dir / "out").c_str(), 0666), 0);
    const int reader = openReader(dir / "out");
    ASSERT_GE(reader, 0);
    // Another writer keeps the reader waiting for data instead of seeing the end at once.
    const int other = ::open((dir / "out").c_str(), O_WRONLY | O_CLOEXEC);
    ASSERT_GE(other, 0);
    // Far more than a pipe holds: the write has to wait for the reader.
    std::string bytes(1 << 20, '\0');
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<char>(i * 7 + i / 251);
    std::string received;
    std::thread drain([&] {
        char buffer[4096];
        // Reading stops once all bytes have arrived, or when read returns 0 or fails.
        for (ssize_t n; received.size() < bytes.size() && (n = ::read(reader, buffer, sizeof buffer)) > 0;)
            received.append(buffer, static_cast<size_t>(n));
    });
    const auto error = uc::test::errorOf(uc::platform::writeFileAtomic(dir / "out", bytes));
    drain.join();
    ::close(other);
    ::close(reader);
    EXPECT_FALSE(error) << *error;
    EXPECT_TRUE(received == bytes);
    EXPECT_TRUE(fs::is_fifo(dir / "out"));
}

TEST(WriteTarget, AReaderThatLeavesGivesAnErrorNotASignal) {
    TempDir dir;
    ASSERT_EQ(::mkfifo((dir / "out").c_str(), 0666), 0);
    const int reader = openReader(dir / "out");
    ASSERT_GE(reader, 0);
    // Another writer keeps the reader waiting for the first byte instead of seeing the end.
    const int other = ::open((dir / "out").c_str(), O_WRONLY | O_CLOEXEC);
    ASSERT_GE(other, 0);
    // The thread reads one byte, then closes the only read end, so the rest of the write hits a
    // FIFO with no reader.
    std::thread leave([&] {
        char one;
        (void)::read(reader, &one, 1); // the write has begun: go away
        ::close(reader);
    });
    const auto error =
        uc::test::errorOf(uc::platform::writeFileAtomic(dir / "out", std::string(1 << 20, 'x')));
    leave.join();
    ::close(other);
    // The write reports EPIPE as an error.
    EXPECT_TRUE(contains(error, std::strerror(EPIPE))) << error.value_or("written");
    // SIGPIPE is not left pending, and since the test process is still running, the signal did not
    // kill it.
    sigset_t pending;
    sigpending(&pending);
    EXPECT_NE(sigismember(&pending, SIGPIPE), 1);
}

// A chain of two links leads to real.bin, which has mode 0640.
TEST(WriteTarget, ThroughALinkTheFileBehindItIsReplacedAndTheLinkStays) {
    TempDir links, files;
    uc::test::writeFile(files / "real.bin", "old");
    fs::permissions(files / "real.bin",
                    fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    fs::create_symlink(files / "real.bin", links / "second");
    fs::create_symlink(links / "second", links / "out.bin"); // a chain of two
    ASSERT_FALSE(uc::test::errorOf(uc::platform::writeFileAtomic(links / "out.bin", "new")));
    EXPECT_TRUE(fs::is_symlink(links / "out.bin"));
    EXPECT_EQ(fs::read_symlink(links / "out.bin"), links / "second");
    EXPECT_EQ(uc::test::readFile(files / "real.bin"), "new");
    // The file behind the links is replaced but keeps its permissions.
    EXPECT_EQ(fs::status(files / "real.bin").permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    // Neither folder is left with a temporary file, and both links stay as they were.
    EXPECT_EQ(entries(links.path()), (std::vector<std::string>{"out.bin", "second"}));
    EXPECT_EQ(entries(files.path()), std::vector<std::string>{"real.bin"});
}

TEST(WriteTarget, AnythingElseThatIsNotARegularFileIsRefused) {
    struct Case {
        const char* name;
        // place returns false when this machine cannot create that kind of target.
        bool (*place)(const fs::path& target, const fs::path& outside); // false: cannot be made here
        const char* said;
    } const cases[] = {
        {"folder", [](const fs::path& t, const fs::path&) { return fs::create_directory(t); }, "folder"},
        {"link to a folder",
         [](const fs::path& t, const fs::path& o) {
             fs::create_directory_symlink(o, t);
             return true;
         },
         "folder"},
        {"link to nothing",
         [](const fs::path& t, const fs::path& o) {
             fs::create_symlink(o / "created", t);
             return true;
         },
         "leads to no file"},
        {"link to a read-only file",
         [](const fs::path& t, const fs::path& o) {
             uc::test::writeFile(o / "ro", "kept");
             fs::permissions(o / "ro", fs::perms::owner_read);
             fs::create_symlink(o / "ro", t);
             return true;
         },
         "read-only"},
        {"socket",
         [](const fs::path& t, const fs::path&) {
             const int s = ::socket(AF_UNIX, SOCK_STREAM, 0);
             sockaddr_un a{};
             a.sun_family = AF_UNIX;
             // A path too long for sun_path is cut short, and the case is then either skipped or
             // made in another place.
             std::snprintf(a.sun_path, sizeof a.sun_path, "%s", t.c_str());
             const bool made = ::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
             ::close(s);
             return made;
         },
         "a socket"},
        {"block device", [](const fs::path& t, const fs::path&) { return !makeDevice(t, S_IFBLK, 7, 0); },
         "a block device"},
    };
    for (const Case& c : cases) {
        TempDir dir, outside;
        const fs::path target = dir / "target";
        if (!c.place(target, outside.path())) {
            // The skip is printed and the loop continues, because GTEST_SKIP would end the
            // remaining cases too.
            std::cout << "[ SKIPPED  ] " << c.name << ": cannot be made here\n";
            continue;
        }
        const auto outsideBefore = entries(outside.path());
        // symlink_status gives the type of a link itself, so a link that was replaced would show
        // up as a different type.
        const auto kind = fs::symlink_status(target).type();
        const auto error = uc::test::errorOf(uc::platform::writeFileAtomic(target, "x"));
        EXPECT_TRUE(contains(error, c.said)) << c.name << ": " << error.value_or("written");
        EXPECT_EQ(fs::symlink_status(target).type(), kind) << c.name;
        EXPECT_EQ(entries(dir.path()), std::vector<std::string>{"target"}) << c.name;
        EXPECT_EQ(entries(outside.path()), outsideBefore) << c.name;
    }
}

// ---------------------------------------------------------------------------------------------
// Temporary files

TEST(TemporaryFiles, AKilledWriteIsCleanedUpByTheNextWriteOfTheSameFile) {
    TempDir dir;
    uc::test::writeFile(dir / "bank.bin", "previous");
    killedWrite(dir / "bank.bin", 1 << 20);
    // The ASSERTs inside killedWrite return only from the helper, so a failure there has to be
    // checked here.
    if (HasFatalFailure())
        return;
    EXPECT_EQ(uc::test::readFile(dir / "bank.bin"), "previous");
    // The two entries are the document and the temporary file of the killed write.
    ASSERT_EQ(entries(dir.path()).size(), 2u) << "the killed write left its temporary file";
    ASSERT_FALSE(uc::test::errorOf(uc::platform::writeFileAtomic(dir / "bank.bin", "next")));
    // The next write of the same file removes the stale temporary file.
    EXPECT_EQ(entries(dir.path()), std::vector<std::string>{"bank.bin"});
    EXPECT_EQ(uc::test::readFile(dir / "bank.bin"), "next");
}

// Only files named as a dot, the document name, ".tmp" and exactly eight lowercase hex digits are
// removed. The kept names differ in length, case, a digit, the base name, the leading dot or the
// suffix, or they match the pattern but are locked, a link, a folder or a FIFO.
TEST(TemporaryFiles, OnlyUnlockedRegularFilesOfTheExactPatternAreRemoved) {
    TempDir dir, outside;
    uc::test::writeFile(outside / "victim", "outside");
    const std::vector<std::string> stale = {".a.xml.tmp0123abcd", ".a.xml.tmpffffffff"};
    const std::vector<std::string> kept = {
        ".a.xml.tmp0123abc",
        ".a.xml.tmp0123abcde",
        ".a.xml.tmp0123ABCD",
        ".a.xml.tmp0123abcg",
        ".b.xml.tmp0123abcd",
        "a.xml.tmp0123abcd",
        ".a.xml.bak0123abcd",
        ".a.xml.tmp-123abcd",
        ".a.xml.tmp11111111" /* being written */,
        ".a.xml.tmp22222222" /* link */,
        ".a.xml.tmp33333333" /* folder */,
        ".a.xml.tmp44444444" /* FIFO */,
    };
    for (const std::string& name : stale)
        uc::test::writeFile(dir / name, "stale");
    for (const std::string& name : kept) {
        if (name == ".a.xml.tmp22222222")
            fs::create_symlink(outside / "victim", dir / name);
        else if (name == ".a.xml.tmp33333333")
            fs::create_directory(dir / name);
        else if (name == ".a.xml.tmp44444444")
            ::mkfifo((dir / name).c_str(), 0666);
        else
            uc::test::writeFile(dir / name, "other");
    }
    // A write of the same file still under way holds a lock on its temporary file.
    const int live = ::open((dir / ".a.xml.tmp11111111").c_str(), O_RDONLY | O_CLOEXEC);
    // An exclusive flock stands in for a write still under way, so the cleanup has to leave this
    // file alone.
    ASSERT_EQ(::flock(live, LOCK_EX), 0);

    ASSERT_FALSE(uc::test::errorOf(uc::platform::writeFileAtomic(dir / "a.xml", "new")));
    ::close(live);
    std::vector<std::string> expected = kept;
    expected.push_back("a.xml");
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(entries(dir.path()), expected);
    // The link to the outside file is not followed, and the file keeps its contents.
    EXPECT_EQ(uc::test::readFile(outside / "victim"), "outside");
}

TEST(TemporaryFiles, ANameOf255BytesCanBeWrittenAndCleanedUp) {
    std::string utf8;
    // Adding 127 two-byte characters reaches 254 bytes, and the "x" makes 255.
    while (utf8.size() + 2 <= 254)
        utf8 += "\xC3\xA9"; // é
    utf8 += "x";
    for (const std::string& name : {std::string(255, 'n'), utf8, std::string(251, 'n') + ".xml"}) {
        ASSERT_EQ(name.size(), 255u);
        TempDir dir;
        // A neighbour whose name differs only at the end keeps its temporary file.
        std::string neighbour = name;
        // The neighbour's name differs from the name only in its last character.
        neighbour.back() = neighbour.back() == 'y' ? 'z' : 'y';
        killedWrite(dir / neighbour, 1 << 20);
        if (HasFatalFailure())
            return;
        ASSERT_FALSE(uc::test::errorOf(uc::platform::writeFileAtomic(dir / name, "first")));
        killedWrite(dir / name, 1 << 20);
        if (HasFatalFailure())
            return;
        // The three entries are the document, its own temporary file and the neighbour's temporary
        // file.
        EXPECT_EQ(entries(dir.path()).size(), 3u);
        ASSERT_FALSE(uc::test::errorOf(uc::platform::writeFileAtomic(dir / name, "second")));
        EXPECT_EQ(uc::test::readFile(dir / name), "second");
        const auto left = entries(dir.path());
        EXPECT_EQ(left.size(), 2u);
        EXPECT_TRUE(std::find(left.begin(), left.end(), name) != left.end());
        // The neighbour's document was never written; only its temporary file is left, and it is
        // kept.
        EXPECT_TRUE(std::find(left.begin(), left.end(), neighbour) == left.end()); // only its temporary
    }
}

} // namespace

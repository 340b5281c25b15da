/*
 * Checks what compile, mib, gsdml and job do when the file they write already exists as a special
 * object. Writer describes each command by two functions over the same inputs: one builds its
 * command line, the other gives the path it will write. Workspace supplies a fresh temporary tree,
 * with an empty project P and an out folder, to both functions, so a test can prepare the exact
 * target first and then run the command. Each test loops over all four writers, then checks the
 * exit code, the printed path and what is left on disk.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <fcntl.h>
#include <functional>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <thread>
#include <unistd.h>

#include "cli_run.hpp"
#include "temp_dir.hpp"

// Where `-o` (and every other file a command writes) may point: a character device is written in
// place, a FIFO only while someone reads it, a link leads to the file that is replaced.
namespace {

using uc::test::CliRun;
using uc::test::TempDir;
namespace fs = std::filesystem;
const auto run = uc::test::runCliInProcess;

// args and written take the same workspace and requested output path, so written names exactly the
// file that args makes the command produce.
struct Writer {
    const char* command;
    // The command line writing into `out`, and the file it writes there.
    std::function<std::vector<std::string>(const fs::path& workspace, const fs::path& out)> args;
    std::function<fs::path(const fs::path& workspace, const fs::path& out)> written;
};

// The file name gsdml writes into its output folder for project P with the date 20240131 passed
// below; the tests create their special object at this path.
const fs::path Gsdml_Name = "GSDML-V2.31-Korvan-UX51820-20240131.xml";

// compile and mib write to out itself, gsdml gets only the folder of out and names its file
// itself, and job ignores out and writes Ethernet_Update.xml at the workspace root.
std::vector<Writer> writers() {
    auto project = [](const fs::path& w) { return (w / "PROJECTS" / "P").string(); };
    auto same = [](const fs::path&, const fs::path& out) { return out; };
    return {
        {"compile",
         [=](const fs::path& w, const fs::path& out) {
             return std::vector<std::string>{"compile", project(w), "-o", out.string()};
         },
         same},
        {"mib",
         [=](const fs::path& w, const fs::path& out) {
             return std::vector<std::string>{"mib", project(w), "-o", out.string()};
         },
         same},
        {"gsdml",
         [=](const fs::path& w, const fs::path& out) {
             return std::vector<std::string>{"gsdml",  project(w), "-o", out.parent_path().string(),
                                             "--date", "20240131"};
         },
         [](const fs::path&, const fs::path& out) { return out.parent_path() / Gsdml_Name; }},
        {"job",
         [](const fs::path& w, const fs::path&) {
             return std::vector<std::string>{"job", w.string(), "P", "--ip", "10.0.0.1"};
         },
         [](const fs::path& w, const fs::path&) { return w / "Ethernet_Update.xml"; }},
    };
}

// A workspace with the empty project P and a folder for the output.
struct Workspace {
    TempDir dir;
    Workspace() {
        fs::create_directories(dir / "PROJECTS" / "P");
        fs::create_directories(dir / "out");
    }
    // Both pass the same requested path, dir/out/target, so target() names the very file that
    // write() makes the command write.
    fs::path target(const Writer& w) const { return w.written(dir.path(), dir / "out" / "target"); }
    CliRun write(const Writer& w) const { return run(w.args(dir.path(), dir / "out" / "target")); }
};

TEST(OutputTarget, ACharacterDeviceIsWrittenInPlace) {
    for (const Writer& w : writers()) {
        Workspace ws;
        const fs::path target = ws.target(w);
        // mknod for a device usually needs privileges; a refusal, or an open that fails on a
        // filesystem that bars devices, skips the whole test, so the writers after it are not
        // checked either.
        if (::mknod(target.c_str(), S_IFCHR | 0666, makedev(1, 3)) != 0)
            GTEST_SKIP() << "cannot make a device node here: " << std::strerror(errno);
        const int fd = ::open(target.c_str(), O_WRONLY | O_CLOEXEC);
        if (fd < 0)
            GTEST_SKIP() << "cannot open a device node here: " << std::strerror(errno);
        ::close(fd);
        const CliRun r = ws.write(w);
        EXPECT_EQ(r.code, 0) << w.command << ": " << r.err;
        EXPECT_EQ(r.out, target.string() + "\n") << w.command;
        EXPECT_TRUE(fs::is_character_file(target)) << w.command;
        // No entry in the folder may start with a dot, so no temporary file was left beside the
        // device; the device must have been written where it stands.
        for (const auto& e : fs::directory_iterator(target.parent_path()))
            EXPECT_NE(e.path().filename().string()[0], '.')
                << w.command << ": " << e.path(); // no temporary file
    }
}

TEST(OutputTarget, AFifoNobodyReadsIsRefused) {
    for (const Writer& w : writers()) {
        Workspace ws;
        const fs::path target = ws.target(w);
        // The FIFO has no reader at all, so the command must notice that and fail rather than wait
        // for one.
        ASSERT_EQ(::mkfifo(target.c_str(), 0666), 0);
        const CliRun r = ws.write(w);
        EXPECT_EQ(r.code, 1) << w.command;
        EXPECT_EQ(r.out, "") << w.command;
        EXPECT_NE(r.err.find(target.string() + ": nobody reads from this FIFO"), std::string::npos)
            << w.command << ": " << r.err;
        // The refusal must not have replaced the FIFO with a regular file.
        EXPECT_TRUE(fs::is_fifo(target)) << w.command;
    }
}

TEST(OutputTarget, AFifoIsWrittenForItsReader) {
    for (const Writer& w : writers()) {
        Workspace ws;
        const fs::path target = ws.target(w);
        ASSERT_EQ(::mkfifo(target.c_str(), 0666), 0);
        // Opening the read end non-blocking returns at once even with no writer yet; blocking is
        // then restored so that read() waits for data.
        const int reader = ::open(target.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        ASSERT_GE(reader, 0);
        ::fcntl(reader, F_SETFL, ::fcntl(reader, F_GETFL) & ~O_NONBLOCK);
        // A second writer holds the FIFO open, so the reader waits for data rather than seeing
        // the end; it stops at the end of what the command sent, known by a marker that follows.
        const int marker = ::open(target.c_str(), O_WRONLY | O_CLOEXEC);
        ASSERT_GE(marker, 0);
        std::string received;
        // The drain runs on its own thread so the command, which runs in this thread, never stalls
        // on a full pipe while it writes.
        std::thread drain([&] {
            char buffer[4096];
            for (ssize_t n; (n = ::read(reader, buffer, sizeof buffer)) > 0;) {
                received.append(buffer, static_cast<size_t>(n));
                // The extra writer keeps read() from ever seeing end of file, so the loop ends
                // when what was received ends with the marker.
                if (received.size() >= 3 && received.compare(received.size() - 3, 3, "END") == 0)
                    break;
            }
        });
        const CliRun r = ws.write(w);
        // The marker is sent only after the command has returned, so its three bytes follow all of
        // the command's output.
        ASSERT_EQ(::write(marker, "END", 3), 3);
        drain.join();
        ::close(marker);
        ::close(reader);
        EXPECT_EQ(r.code, 0) << w.command << ": " << r.err;
        EXPECT_EQ(r.out, target.string() + "\n") << w.command;
        // More than three bytes means the command sent something before the marker; the marker is
        // then cut off.
        ASSERT_GT(received.size(), 3u) << w.command;
        received.resize(received.size() - 3);
        EXPECT_TRUE(fs::is_fifo(target)) << w.command;
        // The reader got what the command writes into a file.
        fs::remove(target);
        // With the FIFO removed, the same command writes a regular file at the target, and its
        // bytes must equal what came through the FIFO.
        ASSERT_EQ(ws.write(w).code, 0) << w.command;
        EXPECT_TRUE(received == uc::test::readFile(target)) << w.command;
    }
}

TEST(OutputTarget, ThroughALinkTheFileBehindItIsReplacedAndTheLinkStays) {
    for (const Writer& w : writers()) {
        Workspace ws;
        TempDir elsewhere;
        uc::test::writeFile(elsewhere / "real", "old");
        const fs::path target = ws.target(w);
        // The target becomes a symbolic link to a three-byte file in another temporary folder.
        fs::create_symlink(elsewhere / "real", target);
        const CliRun r = ws.write(w);
        EXPECT_EQ(r.code, 0) << w.command << ": " << r.err;
        EXPECT_EQ(r.out, target.string() + "\n") << w.command;
        EXPECT_TRUE(fs::is_symlink(target)) << w.command;
        // A size above the three bytes of old shows that the file behind the link received the new
        // content.
        EXPECT_GT(fs::file_size(elsewhere / "real"), 3u) << w.command;
        // The linked file's folder holds only that file, so the replacement left no temporary file
        // beside it.
        EXPECT_EQ(std::distance(fs::directory_iterator(elsewhere.path()), fs::directory_iterator()), 1)
            << w.command;
    }
}

} // namespace

/*
 * Checks the platform helpers used by the readers and writers. writeFileAtomic must leave one file
 * behind and keep the old file on failure. documentRoot and childText pick the root element and
 * the text of its children. loadXmlFile must name a fault's file and line. The text helpers work
 * on code points, not bytes.
 */
#include <gtest/gtest.h>

#include "core/platform/atomic_file.hpp"
#include "core/platform/text.hpp"
#include "core/platform/xml.hpp"
#include "support/status_text.hpp"
#include "temp_dir.hpp"

namespace {

using uc::test::TempDir;
namespace fs = std::filesystem;

TEST(AtomicWrite, ReplacesAndLeavesNoTemporaryFile) {
    TempDir dir;
    ASSERT_FALSE(uc::test::errorOf(uc::platform::writeFileAtomic(dir / "a.xml", "first")));
    ASSERT_FALSE(uc::test::errorOf(uc::platform::writeFileAtomic(dir / "a.xml", "second")));
    EXPECT_EQ(uc::test::readFile(dir / "a.xml"), "second");
    // Exactly one entry after two writes means no temporary file was left next to the target.
    int files = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir.path()))
        ++files;
    EXPECT_EQ(files, 1);
}

TEST(AtomicWrite, FailuresLeaveThePreviousFileIntact) {
    TempDir dir;
    // A file where the folder should be: the write must fail, even for root.
    uc::test::writeFile(dir / "bin", "in the way");
    // Because "bin" is a plain file, the parent folder of "bin/bank.bin" can never be created.
    EXPECT_TRUE(uc::test::errorOf(uc::platform::writeFileAtomic(dir / "bin" / "bank.bin", "x")));
    // A folder where the file should be.
    fs::create_directory(dir / "ParGen.xml");
    EXPECT_TRUE(uc::test::errorOf(uc::platform::writeFileAtomic(dir / "ParGen.xml", "x")));
    // A read-only file is never replaced.
    uc::test::writeFile(dir / "ro.xml", "keep");
    fs::permissions(dir / "ro.xml", fs::perms::owner_read);
    // The error text names the read-only state, and the file keeps its old contents.
    const auto error = uc::test::errorOf(uc::platform::writeFileAtomic(dir / "ro.xml", "new"));
    ASSERT_TRUE(error);
    EXPECT_NE(error->find("read-only"), std::string::npos);
    EXPECT_EQ(uc::test::readFile(dir / "ro.xml"), "keep");
}

TEST(AtomicWrite, KeepsThePermissionBitsOfTheReplacedFile) {
    TempDir dir;
    uc::test::writeFile(dir / "a", "x");
    fs::permissions(dir / "a", fs::perms::owner_read | fs::perms::owner_write);
    ASSERT_FALSE(uc::test::errorOf(uc::platform::writeFileAtomic(dir / "a", "y")));
    // Masking with perms::all compares only the permission bits, leaving out the file type and the
    // special bits.
    EXPECT_EQ(fs::status(dir / "a").permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
}

TEST(XmlRoot, IsTheDocumentElementAfterDeclarationCommentsAndInstructions) {
    TempDir dir;
    uc::test::writeFile(dir / "d.xml",
                        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!-- c -->\n<?pi x?>\n"
                        "<Root><Key>  </Key><Nested><a/></Nested><Empty/></Root>\n<!-- after -->");
    pugi::xml_document doc;
    ASSERT_TRUE(uc::platform::loadXmlFile(dir / "d.xml", doc).ok);
    const auto root = uc::platform::documentRoot(doc);
    EXPECT_STREQ(root.name(), "Root");
    // Text comes back untrimmed. An element with element children gives nullopt, as does a missing
    // one. An empty element gives the empty string, which is not the same as nullopt.
    EXPECT_EQ(uc::platform::childText(root, "Key"), std::optional<std::string>("  "));
    EXPECT_EQ(uc::platform::childText(root, "Nested"), std::nullopt);
    EXPECT_EQ(uc::platform::childText(root, "Empty"), std::optional<std::string>(""));
    EXPECT_EQ(uc::platform::childText(root, "Missing"), std::nullopt);
}

TEST(XmlLoad, MalformedFileNamesFileAndPosition) {
    TempDir dir;
    uc::test::writeFile(dir / "bad.xml", "<a>\n  <b></a>");
    pugi::xml_document doc;
    const uc::platform::XmlLoad load = uc::platform::loadXmlFile(dir / "bad.xml", doc);
    EXPECT_TRUE(load.exists);
    EXPECT_FALSE(load.ok);
    EXPECT_NE(load.error.find("bad.xml"), std::string::npos) << load.error;
    // The mismatched end tag sits on the second line, and the message must say so.
    EXPECT_NE(load.error.find("line 2"), std::string::npos) << load.error;
}

TEST(Text, CountsAndCutsCodePoints) {
    EXPECT_EQ(uc::platform::codePointCount("abc"), 3u);
    // Each multi-byte character counts once, giving 4 characters although the text has more bytes.
    EXPECT_EQ(uc::platform::codePointCount("äöü€"), 4u);
    // The cut is made after 3 characters, not 3 bytes, so no multi-byte character is split.
    EXPECT_EQ(uc::platform::leftCodePoints("äöü€x", 3), "äöü");
    // A malformed byte counts as one character of its own and never throws.
    EXPECT_EQ(uc::platform::codePointCount("a\xff"
                                           "b"),
              3u);
    EXPECT_EQ(uc::platform::toCodePoints("\xC3\xA9")[0], U'é');
    // trimControl strips tabs, spaces, CR and LF from both ends. trimBlanks strips only spaces, so
    // the leading tab stays.
    EXPECT_EQ(uc::platform::trimControl("\t  x y \r\n"), "x y");
    EXPECT_EQ(uc::platform::trimBlanks(" \tx "), "\tx");
    // Only ASCII letters are raised. The non-ASCII letter is left as it was.
    EXPECT_EQ(uc::platform::upperAscii("Auth priv é"), "AUTH PRIV é");
}

} // namespace

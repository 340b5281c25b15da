// Malformed and non-XML documents through the reader (the commands: tests/cli/): each is
// refused with its file name, line and column, nothing is written, and the verdict is xmllint's
// except where the program decides otherwise (no element at all; a DOCTYPE; NUL bytes).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <regex>
#include <sys/wait.h>

#include "core/comm/pargen_document.hpp"
#include "core/platform/xml.hpp"
#include "malformed_documents.hpp"
#include "temp_dir.hpp"

namespace {

namespace fs = std::filesystem;
using uc::test::MalformedDocument;
using uc::test::malformedDocuments;
using uc::test::namesFileAndPosition;
using uc::test::TempDir;

// Runs xmllint's version query through the shell and counts a zero status as the tool being
// present; this lets the comparison tests skip instead of failing on a machine without it.
bool xmllintInstalled() {
    return std::system("xmllint --version >/dev/null 2>&1") == 0;
}

// Asks xmllint for a verdict only, with no output. Following POSIX, std::system returns a wait
// status. An xmllint that ends by a signal therefore counts as a refusal, as does any non-zero
// exit code.
bool xmllintAccepts(const fs::path& file) {
    const int rc = std::system(("xmllint --noout '" + file.string() + "' >/dev/null 2>&1").c_str());
    return WIFEXITED(rc) && WEXITSTATUS(rc) == 0;
}

// Checks the fixtures against xmllint one by one. A document with xmllintAccepts true is one the
// reader still refuses by its own decision, because the next test expects every document to be
// refused.
TEST(MalformedDocuments, XmllintGivesTheSameVerdictExceptWhereDecidedOtherwise) {
    if (!xmllintInstalled())
        GTEST_SKIP() << "xmllint is not installed (Debian package libxml2-utils)";
    for (const MalformedDocument& d : malformedDocuments())
        EXPECT_EQ(xmllintAccepts(uc::test::malformedDocumentPath(d)), d.xmllintAccepts) << d.file;
}

TEST(MalformedDocuments, TheReaderRefusesEachWithFileLineAndColumn) {
    for (const MalformedDocument& d : malformedDocuments()) {
        TempDir dir;
        // The fixture is copied under a fixed name, so the error must name the file the loader was
        // given rather than the fixture's own name.
        fs::copy_file(uc::test::malformedDocumentPath(d), dir / "SNMP_Trap.xml");
        pugi::xml_document doc;
        const uc::platform::XmlLoad load = uc::platform::loadXmlFile(dir / "SNMP_Trap.xml", doc);
        // The file exists but is refused. noElement must match the fixture's flag, which separates
        // "no element at all" from other faults.
        EXPECT_TRUE(load.exists) << d.file;
        EXPECT_FALSE(load.ok) << d.file;
        EXPECT_EQ(load.noElement, d.noElement) << d.file;
        EXPECT_TRUE(namesFileAndPosition(load.error, "SNMP_Trap.xml")) << d.file << ": " << load.error;
        // After a refusal the pugi document stays empty: no part of the malformed text survives in
        // it.
        EXPECT_FALSE(doc.first_child()) << d.file;
    }
}

TEST(MalformedDocuments, AnUnknownEncodingIsRefusedByName) {
    TempDir dir;
    fs::copy_file(uc::test::testDataDir() / "malformed_documents" / "unknown_encoding.xml",
                  dir / "ParGen.xml");
    const uc::comm::ParGenLoad load = uc::comm::loadParGen(dir / "ParGen.xml");
    ASSERT_TRUE(load.error);
    // The refusal quotes the encoding name exactly as declared, between double quotes.
    EXPECT_NE(load.error->find("\"X-UC51820\" is not supported"), std::string::npos) << *load.error;
}

struct EncodedCase {
    const char* file;
    // Expected value of SNMP_Contact once the file has been converted to UTF-8.
    const char* contact; // in UTF-8
};

TEST(DocumentEncodings, EachIsReadAsItsByteOrderMarkAndDeclarationSay) {
    const EncodedCase cases[] = {
        {"utf8_without_declaration.xml", "Z\xC3\xBCrich \xE2\x82\xAC 5"},
        {"utf8_with_bom.xml", "Z\xC3\xBCrich \xE2\x82\xAC 5"},
        {"utf16le_with_bom.xml", "Z\xC3\xBCrich \xE2\x82\xAC 5 \xF0\x9F\x98\x80"},
        {"utf16be_with_bom.xml", "Z\xC3\xBCrich \xE2\x82\xAC 5 \xF0\x9F\x98\x80"},
        {"utf16le_without_bom.xml", "Z\xC3\xBCrich \xE2\x82\xAC 5"},
        {"iso_8859_1.xml", "Z\xC3\xBCrich \xC2\xA9 5"},
        {"windows_1252.xml", "Z\xC3\xBCrich \xE2\x82\xAC 5 \xE2\x80\x93 ok"},
        {"us_ascii.xml", "Zurich 5"},
    };
    // xmllint is probed once before the loop. If it is absent, only the cross-check is dropped,
    // not the decoding checks.
    const bool xmllint = xmllintInstalled();
    for (const EncodedCase& c : cases) {
        const fs::path file = uc::test::testDataDir() / "document_encodings" / c.file;
        const uc::comm::ParGenLoad load = uc::comm::loadParGen(file);
        // The streamed message is built only when the assertion fails, that is when error holds a
        // value, so the dereference never touches an empty optional.
        ASSERT_FALSE(load.error) << c.file << ": " << *load.error;
        EXPECT_EQ(load.doc.get("SNMP_Contact"), std::optional<std::string>(c.contact)) << c.file;
        // A plain ASCII value is checked alongside the encoded one to show that the rest of the
        // document decoded too, not just the one field.
        EXPECT_EQ(load.doc.get("PROFINET_IP1"), std::optional<std::string>("10")) << c.file;
        if (xmllint) {
            // Each encoding fixture must itself be well formed by xmllint's reading, so a reader
            // refusal could not be blamed on the fixture.
            EXPECT_TRUE(xmllintAccepts(file)) << c.file;
        }
    }
}

} // namespace

// Malformed and non-XML documents through the reader and every command that reads them: each is
// refused with its file name, line and column, nothing is written, and the verdict is xmllint's
// except where the program decides otherwise (no element at all; a DOCTYPE; NUL bytes).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <regex>
#include <set>
#include <sys/wait.h>

#include "cli_run.hpp"
#include "core/comm/pargen_document.hpp"
#include "core/platform/xml.hpp"
#include "malformed_documents.hpp"
#include "temp_dir.hpp"

namespace {

namespace fs = std::filesystem;
using uc::test::CliRun;
using uc::test::MalformedDocument;
using uc::test::malformedDocuments;
using uc::test::TempDir;

// A zero status from the shell means the command ran and xmllint exited with 0.
bool xmllintInstalled() {
    return std::system("xmllint --version >/dev/null 2>&1") == 0;
}

bool xmllintAccepts(const fs::path& file) {
    // The path goes in single quotes for the shell; anything but a normal exit with 0, such as
    // ending on a signal, counts as refusal.
    const int rc = std::system(("xmllint --noout '" + file.string() + "' >/dev/null 2>&1").c_str());
    return WIFEXITED(rc) && WEXITSTATUS(rc) == 0;
}

// "<file>: <reason> at line L, column C" somewhere in the text.
bool namesFileAndPosition(const std::string& text, const std::string& file) {
    // Dots in the file name are escaped so they match only themselves, and the reason must stay on
    // one line before the position.
    const std::regex pattern(std::regex_replace(file, std::regex("\\."), "\\.") +
                             ": [^\n]+ at line [0-9]+, column [0-9]+");
    return std::regex_search(text, pattern);
}

std::set<std::string> listing(const fs::path& folder) {
    std::set<std::string> names;
    // Names are relative and taken from every depth, so an empty set means the folder holds
    // nothing at all.
    for (const auto& e : fs::recursive_directory_iterator(folder))
        names.insert(fs::relative(e.path(), folder).string());
    return names;
}

TEST(MalformedDocuments, XmllintGivesTheSameVerdictExceptWhereDecidedOtherwise) {
    if (!xmllintInstalled())
        GTEST_SKIP() << "xmllint is not installed (Debian package libxml2-utils)";
    // Each document carries xmllint's expected verdict, which is true for those the program
    // refuses by its own rules.
    for (const MalformedDocument& d : malformedDocuments())
        EXPECT_EQ(xmllintAccepts(uc::test::malformedDocumentPath(d)), d.xmllintAccepts) << d.file;
}

TEST(MalformedDocuments, TheReaderRefusesEachWithFileLineAndColumn) {
    for (const MalformedDocument& d : malformedDocuments()) {
        TempDir dir;
        // Copied under a fixed name, so the message must name the copy and not the test data file.
        fs::copy_file(uc::test::malformedDocumentPath(d), dir / "SNMP_Trap.xml");
        pugi::xml_document doc;
        const uc::XmlLoad load = uc::loadXmlFile(dir / "SNMP_Trap.xml", doc);
        EXPECT_TRUE(load.exists) << d.file;
        EXPECT_FALSE(load.ok) << d.file;
        EXPECT_EQ(load.noElement, d.noElement) << d.file;
        EXPECT_TRUE(namesFileAndPosition(load.error, "SNMP_Trap.xml")) << d.file << ": " << load.error;
        // A refused load must leave the document empty, not partly filled.
        EXPECT_FALSE(doc.first_child()) << d.file;
    }
}

TEST(MalformedDocuments, AnUnknownEncodingIsRefusedByName) {
    TempDir dir;
    fs::copy_file(uc::test::testDataDir() / "malformed_documents" / "unknown_encoding.xml",
                  dir / "ParGen.xml");
    const uc::ParGenLoad load = uc::loadParGen(dir / "ParGen.xml");
    // The message must name the encoding the document declares.
    ASSERT_TRUE(load.error);
    EXPECT_NE(load.error->find("\"X-UC51820\" is not supported"), std::string::npos) << *load.error;
}

// check, compile, gsdml and mib on a project whose ParGen.xml or SNMP_Trap.xml is the document.
TEST(MalformedDocuments, EveryCommandRefusesAndWritesNothing) {
    // Each document is tried as either file of a fresh project, so both readers meet it.
    for (const MalformedDocument& d : malformedDocuments()) {
        for (const std::string role : {"ParGen.xml", "SNMP_Trap.xml"}) {
            SCOPED_TRACE(std::string(d.file) + " as " + role);
            TempDir dir;
            const fs::path project = dir / "P";
            const fs::path out = dir / "out";
            fs::create_directories(project);
            fs::create_directories(out);
            fs::copy_file(uc::test::malformedDocumentPath(d), project / role);
            const std::string before = uc::test::readFile(project / role);
            // A ParGen.xml without any element reads as one in which every key is missing.
            const bool refused = !(d.noElement && role == "ParGen.xml");

            CliRun r = uc::test::runCliInProcess({"check", project.string()});
            if (refused) {
                EXPECT_EQ(r.code, 1);
                EXPECT_EQ(r.out, "");
                EXPECT_TRUE(namesFileAndPosition(r.err, role)) << r.err;
            } else {
                EXPECT_EQ(r.code, 0) << r.err;
            }

            r = uc::test::runCliInProcess({"compile", project.string()});
            EXPECT_EQ(r.code, refused ? 1 : 0) << r.err;
            if (refused) {
                EXPECT_TRUE(namesFileAndPosition(r.err, role)) << r.err;
            }

            // The third command is the generator that reads this role's document: gsdml for
            // ParGen.xml, mib for SNMP_Trap.xml.
            if (role == "ParGen.xml")
                r = uc::test::runCliInProcess(
                    {"gsdml", project.string(), "-o", out.string(), "--date", "20250102"});
            else
                r = uc::test::runCliInProcess({"mib", project.string(), "-o", (out / "module.mib").string()});
            EXPECT_EQ(r.code, refused ? 1 : 0) << r.err;

            // After all three commands the document must be unchanged. On refusal, the project
            // folder must hold only the document and the output folder nothing, so no command
            // leaves a partial or temporary file.
            EXPECT_EQ(uc::test::readFile(project / role), before);
            if (refused) {
                EXPECT_TRUE(namesFileAndPosition(r.err, role)) << r.err;
                EXPECT_EQ(listing(project), std::set<std::string>{role});
                EXPECT_TRUE(listing(out).empty());
            }
        }
    }
}

struct EncodedCase {
    const char* file;
    const char* contact; // in UTF-8
};

TEST(DocumentEncodings, EachIsReadAsItsByteOrderMarkAndDeclarationSay) {
    // Contact values are the UTF-8 bytes expected after decoding; the files with a UTF-16 byte
    // order mark add a four-byte character that the others lack.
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
    // xmllint is probed once; when it is present, each file must also be accepted by it.
    const bool xmllint = xmllintInstalled();
    for (const EncodedCase& c : cases) {
        const fs::path file = uc::test::testDataDir() / "document_encodings" / c.file;
        const uc::ParGenLoad load = uc::loadParGen(file);
        // The message dereferences error only when the assertion fails, that is, when error holds
        // a value.
        ASSERT_FALSE(load.error) << c.file << ": " << *load.error;
        EXPECT_EQ(load.doc.get("SNMP_Contact"), std::optional<std::string>(c.contact)) << c.file;
        // PROFINET_IP1 must read 10 in every encoding, so plain ASCII content has to survive each
        // decoding too.
        EXPECT_EQ(load.doc.get("PROFINET_IP1"), std::optional<std::string>("10")) << c.file;
        if (xmllint) {
            EXPECT_TRUE(xmllintAccepts(file)) << c.file;
        }
    }
}

} // namespace

/*
 * Checks importImage, which turns a configuration image into a new project folder and reports
 * notes and differences. The central rule is the round trip: compiling the rebuilt project must
 * give back the image. Each place where the documents cannot hold a value must show up as a note
 * or as a remaining difference. Tests cover the golden images, images changed by hand, name
 * checks, a wrong checksum, random projects built by RandomProject, and random bytes.
 */
#include <gtest/gtest.h>

#include <random>

#include "core/app/projects.hpp"
#include "core/comm/pargen_document.hpp"
#include "core/image/image_compiler.hpp"
#include "core/image/image_rebuild.hpp"
#include "core/platform/text.hpp"
#include "image_test_support.hpp"
#include "support/temp_dir.hpp"

namespace uc::test {
namespace {

namespace fs = std::filesystem;
using uc::image::ConfigImage;

std::vector<std::string> lines(const std::vector<uc::image::FieldDifference>& differences) {
    std::vector<std::string> out;
    for (const auto& d : differences)
        out.push_back(uc::image::differenceLine(d, {"image", "project"}));
    return out;
}

// True when any note contains the part as a substring.
bool anyHolds(const std::vector<std::string>& notes, std::string_view part) {
    return std::any_of(notes.begin(), notes.end(),
                       [part](const std::string& n) { return n.find(part) != std::string::npos; });
}

// Imports the bytes as project "p" and returns the result; the documents stay in `dir`.
uc::image::ImportResult importInto(const TempDir& dir, std::string_view bytes,
                                   const std::string& name = "p") {
    // importImage makes the project folder under dir with the given name.
    return uc::image::importImage(dir.path(), name, bytes);
}

TEST(ImageRebuild, EveryGoldenImageComesBackFromItsRebuiltProject) {
    for (const auto& entry : fs::directory_iterator(testDataDir())) {
        // Only image_ folders are golden data; other entries are skipped.
        if (entry.path().filename().string().rfind("image_", 0) != 0)
            continue;
        SCOPED_TRACE(entry.path().filename().string());
        TempDir dir;
        const uc::image::ImportResult r = importInto(dir, readFile(entry.path() / "bank.bin"));
        ASSERT_TRUE(r.ok()) << r.error << r.refusedEntry;
        // Every golden image comes back without any difference.
        EXPECT_EQ(lines(r.differences), std::vector<std::string>{});
        EXPECT_TRUE(fs::is_directory(r.projectDir / "bin"));
        // Each import's notes either explain the PROFINET_NB_IN value or say that no ParGen.xml
        // was written.
        EXPECT_TRUE(anyHolds(r.notes, "PROFINET_NB_IN") || anyHolds(r.notes, "ParGen.xml: none"));
        // ParGen.xml exists exactly when the note saying there is none is absent.
        EXPECT_EQ(fs::exists(r.projectDir / "ParGen.xml"), !anyHolds(r.notes, "ParGen.xml: none"));
    }
}

TEST(ImageRebuild, TheFullProjectKeepsItsRowsAndNamesWhatTheImageDoesNotCarry) {
    TempDir dir;
    const uc::image::ImportResult r = importInto(dir, readFile(testDataDir() / "image_full" / "bank.bin"));
    ASSERT_TRUE(r.ok());
    const std::string trap = readFile(r.projectDir / "SNMP_Trap.xml");
    // The first read row is written with its attributes in a fixed order, including Conversion and
    // Mnemonic, which a note says the image does not carry.
    EXPECT_NE(
        trap.find("<row Enable=\"Y\" Community_Name=\"public\" Type=\"Int\" On_Change=\"Y\" "
                  "On_Command=\"N\" On_Timer=\"N\" Time=\"0\" Position=\"10\" Bit=\"0\" NumBits=\"16\" "
                  "Description=\"temp\" IP_Address=\"192.168.1.125\" Conversion=\"None\" Mnemonic=\"\" />"),
        std::string::npos)
        << trap;
    // The read rows reach byte 1023 (bit 7 of it): the most the editor takes. The write rows reach
    // byte 301 (16 bytes from 300... 315): 316 bytes hold them.
    EXPECT_TRUE(
        anyHolds(r.notes, "Number Byte Out (PROFINET_NB_OUT): 1023 bytes, the most the editor takes"));
    EXPECT_TRUE(
        anyHolds(r.notes, "Number Byte IN (PROFINET_NB_IN): 316 bytes, the least that holds the write"));
    EXPECT_TRUE(anyHolds(r.notes, "Mnemonic: empty, and Conversion: \"None\""));
    const comm::ParGenLoad parGen = comm::loadParGen(r.projectDir / "ParGen.xml");
    // Matches the note: 316 bytes hold the write rows.
    EXPECT_EQ(parGen.doc.get("PROFINET_NB_IN"), "316");
    // The golden key comes back as text, so no hexadecimal flag is written.
    EXPECT_EQ(parGen.doc.get("SNMP_VER3_PRIVACY"), "privsecret2");
    EXPECT_EQ(parGen.doc.get("SNMP_VER3_PRIVACY_HEX"), std::nullopt);
}

// Images the documents cannot give back byte for byte, or only with a flag the window drops.
struct Case {
    const char* name;
    std::function<void(ConfigImage&)> change;
    // Every part must appear in some note; an empty list requires nothing of the notes.
    std::vector<std::string> noteParts;   // each in some note
    // Empty when the rebuilt project compiles to the changed image.
    std::vector<std::string> differences; // what the rebuilt project still compiles differently
};

template <size_t N> void setBytes(uc::image::TextField<N>& field, std::initializer_list<uint8_t> bytes) {
    // Zeroes the field first, so bytes past the list are zero.
    field.fill(0);
    std::copy(bytes.begin(), bytes.end(), field.begin());
}

TEST(ImageRebuild, NamesWhatTheDocumentsCannotHold) {
    const std::string full = readFile(testDataDir() / "image_full" / "bank.bin");
    const auto aes = [](ConfigImage& i) {
        // Turns the DES bit off and the AES bit on, keeping the other flags.
        i.parameters.snmpFlags =
            (i.parameters.snmpFlags & ~uc::image::Snmp_Priv_Des) | uc::image::Snmp_Priv_Aes;
    };
    const std::vector<Case> cases = {
        {"AES key of bytes",
         [&](ConfigImage& i) {
             aes(i);
             // Bytes such as 0x01 and 0x00 cannot be text, so the key is written in hexadecimal
             // with the flag, and all five bytes come back.
             setBytes(i.parameters.snmpV3PrivPassPhrase, {0x01, 0xFF, 0x00, 0x7F, 0x20});
         },
         {"SNMP_VER3_PRIVACY_HEX \"1\". Saving the communication settings (Set Communication) drops that "
          "flag"},
         {}},
        {"AES key of sixteen bytes",
         [&](ConfigImage& i) {
             aes(i);
             // All sixteen bytes are set, so the key fills its field with no zero after it.
             i.parameters.snmpV3PrivPassPhrase.fill(0x9C);
         },
         {"SNMP_VER3_PRIVACY_HEX"},
         {}},
        {"DES key with a control byte",
         [](ConfigImage& i) {
             // Under DES the hexadecimal form does not apply, so the control byte is left out and
             // the project compiles 'ab'.
             setBytes(i.parameters.snmpV3PrivPassPhrase, {'a', 0x02, 'b'});
         },
         {"SNMPv3 privacy key holds bytes an XML document cannot hold, left out: 0x02 at character 2."},
         {"SNMPv3 privacy pass phrase: image 'a\\x02b', project 'ab'"}},
        {"name with a control byte and bytes after its end",
         [](ConfigImage& i) {
             // A control byte, then a zero that ends the text, then a byte after it. The control
             // byte is lost, and the byte after the end is named only in a note.
             setBytes(i.parameters.snmpSystemName, {'h', 0x1B, 'x', 0, 'y'});
         },
         {"SNMP system name holds bytes an XML document cannot hold, left out: 0x1B at character 2.",
          "SNMP system name holds bytes after the end of its text"},
         {"SNMP system name: image 'h\\x1Bx', project 'hx'"}},
        {"tab, line break and Latin-1 letters are kept",
         [](ConfigImage& i) {
             // Tab, carriage return, line feed and the bytes E9 and FF all come back, so nothing
             // differs.
             setBytes(i.readRecords[0].objectName, {'\t', 'a', '\r', '\n', 0xE9, 0xFF});
         },
         {},
         {}},
        {"string of bits that are not whole bytes",
         [](ConfigImage& i) { i.writeRecords[1].sizeBits = 12; },
         {"write row 2 is a String of 12 bits, which are not whole bytes"},
         {"write row 2 size: image 12 bits, project 8"}},
        {"row without community",
         [](ConfigImage& i) { i.readRecords[1].community.fill(0); },
         {"read row 2 has no community name"},
         {}},
        {"versions 1 and 3, a period above the signed range",
         [](ConfigImage& i) {
             // Adds versions 1 and 2 to the golden flags.
             i.parameters.snmpFlags |= uc::image::Snmp_Version1 | uc::image::Snmp_Version2;
             // 0xFFFFFFF0 is above 2^31 − 1, yet the period comes back exactly.
             i.readRecords[0].trapPeriodMs = 0xFFFFFFF0u;
         },
         {},
         {}},
        {"gap and reserved field",
         [](ConfigImage& i) { i.parameters.reserved12 = 1; },
         {},
         {"reserved field at offset 12: image 0x01000000, project 0x80250000"}},
    };
    // Each case starts from the golden image and imports into a folder of its own, so the name p
    // never clashes.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ConfigImage changed = uc::image::deserializeImage(full);
        c.change(changed);
        TempDir dir;
        const uc::image::ImportResult r = importInto(dir, uc::image::serializeImage(changed));
        // Import succeeds in every case; what is lost shows only in notes and differences.
        ASSERT_TRUE(r.ok()) << r.error;
        for (const std::string& part : c.noteParts)
            EXPECT_TRUE(anyHolds(r.notes, part)) << part;
        EXPECT_EQ(lines(r.differences), c.differences);
    }
}

TEST(ImageRebuild, TheNameFollowsTheRulesOfNewAndABadImageLeavesNothing) {
    TempDir dir;
    const std::string full = readFile(testDataDir() / "image_full" / "bank.bin");
    // An empty name is refused as empty.
    EXPECT_EQ(importInto(dir, full, "").refusedEntry, app::Entry_Project_Name_Empty);
    // A name leading out of dir is refused as not created, and nothing is made at dir/x.
    EXPECT_EQ(importInto(dir, full, "../x").refusedEntry, app::Entry_Project_Not_Created);
    ASSERT_TRUE(importInto(dir, full, "hall 3").ok());
    // A second import under the same name is refused because the project exists.
    EXPECT_EQ(importInto(dir, full, "hall 3").refusedEntry, app::Entry_Project_Exists);
    const uc::image::ImportResult small = importInto(dir, full.substr(0, 100), "short");
    // 100 bytes against 26624: the size is refused before any folder is made.
    EXPECT_EQ(small.error, "not a configuration image (100 bytes instead of 26624)");
    EXPECT_FALSE(fs::exists(dir / "short"));
    EXPECT_FALSE(fs::exists(dir / "x"));
}

TEST(ImageRebuild, AWrongChecksumIsNamed) {
    TempDir dir;
    std::string bytes = readFile(testDataDir() / "image_full" / "bank.bin");
    // Zeroing the first checksum byte makes the stored checksum wrong.
    bytes[uc::image::Checksum_Offset] = 0;
    const uc::image::ImportResult r = importInto(dir, bytes);
    // The import still succeeds despite the wrong checksum.
    ASSERT_TRUE(r.ok());
    EXPECT_TRUE(anyHolds(r.notes, "The image's checksum is wrong"));
    // The rebuilt project compiles a correct checksum, so the checksum is the only difference.
    ASSERT_EQ(r.differences.size(), 1u);
    EXPECT_EQ(r.differences[0].field, "checksum");
}

// Random projects: compile, rebuild from the image, compile again: the same image.
class RandomProject {
public:
    // A fixed seed makes each project repeatable: the same seed gives the same documents.
    explicit RandomProject(uint32_t seed) : m_rng(seed) {}

    std::string parGen() {
        std::string keys;
        const auto key = [&keys](const std::string& k, const std::string& v) {
            keys += "<" + k + ">" + v + "</" + k + ">";
        };
        // Each of the 24 octet keys is written 8 times in 9, with values up to 300 to reach the
        // low-eight-bits rule.
        for (const char* prefix :
             {"PROFINET_IP", "PROFINET_SM", "PROFINET_GAT", "SNMP_IP", "SNMP_SM", "SNMP_GAT"})
            for (int i = 1; i <= 4; ++i)
                if (chance(9))
                    key(prefix + std::to_string(i), std::to_string(pick(0, 300)));
        key("PROFINET_EN_GAT", chance(2) ? "1" : "0");
        key("SNMP_EN_GAT", chance(2) ? "1" : "0");
        // Up to 18 characters, so some texts are longer than their field and get cut.
        key("PROFINET_NAME_STA", text(18));
        key("SNMP_Name_of_Station", text(18));
        if (chance(2))
            key("SNMP_Contact", text(18));
        key("SNMP_Location", text(18));
        for (int v = 1; v <= 3; ++v)
            key("SNMP_VERSION" + std::to_string(v), chance(2) ? "1" : "0");
        key("SNMP_VER3_USER", text(22));
        key("SNMP_VER3_SECURITY_LEVEL", oneOf({"NoAuth NoPriv", "Auth NoPriv", "auth priv", "Auth Priv"}));
        key("SNMP_VER3_AUTHORITY", text(18));
        key("SNMP_VER3_AUTHORITY_MODE", oneOf({"MD5", "SHA", "sha"}));
        key("SNMP_VER3_PRIVACY_MODE", oneOf({"DES", "AES"}));
        if (chance(2)) {
            key("SNMP_VER3_PRIVACY_HEX", "1");
            std::string hex;
            // 0 to 36 digits, and 36 digits make 18 bytes, more than the 16 a key holds. x and z
            // give bad pairs, and pick(0, 23) covers all 24 characters of the string.
            for (int i = pick(0, 36); i > 0; --i)
                hex += "0123456789abcdefABCDEFxz"[pick(0, 23)];
            key("SNMP_VER3_PRIVACY", hex);
        } else {
            key("SNMP_VER3_PRIVACY", text(18));
        }
        return test::image::parGen(keys);
    }

    std::string rows(bool read) {
        std::string out;
        // 0 to 12 rows; rows with Enable "N" or "" are left out by the compiler.
        for (int n = pick(0, 12); n > 0; --n) {
            // Type, Position, Bit and NumBits may be invalid or out of range, to exercise the
            // defaults.
            out += "<row Enable=\"" + oneOf({"Y", "y", "N", ""}) + "\" Community_Name=\"" + text(17) +
                   "\" Type=\"" + oneOf({"Int", "String", "INT", "x"}) + "\" Position=\"" + numberText() +
                   "\" Bit=\"" + numberText() + "\" NumBits=\"" + numberText() + "\" Description=\"" +
                   text(17) + "\"";
            // Only read rows get trap attributes.
            if (read)
                out += " On_Change=\"" + oneOf({"Y", "N"}) + "\" On_Timer=\"" + oneOf({"Y", "n"}) +
                       "\" Time=\"" + numberText() + "\" IP_Address=\"" +
                       oneOf({"", "10.0.0.1", "192.168.1", "1.2.3.4.5", "255.255.255.255", "300.1.1.1"}) +
                       "\"";
            out += "/>";
        }
        return out;
    }

private:
    // Inclusive at both ends, drawn from the shared m_rng.
    int pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(m_rng); }
    // False one time in oneIn, so chance(2) is even odds and chance(9) is true 8 times in 9.
    bool chance(int oneIn) { return pick(1, oneIn) != 1; }
    std::string oneOf(std::initializer_list<const char*> items) {
        // Each item with equal chance.
        return *(items.begin() + pick(0, static_cast<int>(items.size()) - 1));
    }
    std::string numberText() {
        // Cases 4 and 5 share the default, so a plain number from 0 to 1100 comes two times in
        // six.
        switch (pick(0, 5)) {
        case 0:
            return "";
        case 1:
            return "abc";
        case 2:
            // Reaches outside the 16-bit range in either direction.
            return std::to_string(pick(-70000, 70000));
        case 3:
            return "$" + std::to_string(pick(0, 9999));
        default:
            return std::to_string(pick(0, 1100));
        }
    }
    // Printable ASCII with some blanks, XML's reserved characters and Latin-1 and other letters.
    std::string text(int maxLength) {
        // Characters XML must escape, blanks, and letters beyond ASCII; each is appended in UTF-8.
        static const char32_t extra[] = {U'&', U'<', U'"',      U'\'', U' ',     U'\t',
                                         U'é', U'ß', U'\u00FF', U'€',  U'\u0085'};
        std::string out;
        for (int i = pick(0, maxLength); i > 0; --i) {
            // Printable ASCII five times in six.
            if (chance(6))
                out += static_cast<char>(pick('!', '~'));
            else
                platform::appendUtf8(out, extra[pick(0, static_cast<int>(std::size(extra)) - 1)]);
        }
        // Escapes what would break element text or a double-quoted attribute. The tab becomes a
        // character reference because XML turns a literal tab in an attribute value into a blank.
        std::string escaped;
        // Works byte by byte; bytes of multi-byte UTF-8 characters are never ASCII, so they pass
        // unchanged.
        for (char c : out) {
            switch (c) {
            case '&':
                escaped += "&amp;";
                break;
            case '<':
                escaped += "&lt;";
                break;
            case '"':
                escaped += "&quot;";
                break;
            case '\t':
                escaped += "&#9;";
                break;
            default:
                escaped += c;
            }
        }
        return escaped;
    }

    // The only state. Every draw advances it, so the order of calls to parGen and rows decides the
    // documents.
    std::mt19937 m_rng;
};

TEST(ImageRebuild, RandomProjectsCompileRebuildAndCompileToTheSameImage) {
    TempDir dir;
    // 200 seeds, each project imported under its own name into the one folder.
    for (uint32_t seed = 1; seed <= 200; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        RandomProject random(seed);
        TempDir source;
        const std::string parGen = random.parGen();
        // parGen, the read rows and the write rows are drawn in this order, which together with
        // the seed fixes the documents.
        const std::string readRows = random.rows(true);
        const auto compiled =
            test::image::compileTexts(source, parGen, test::image::trap(readRows, random.rows(false)));
        ASSERT_TRUE(compiled.ok()) << compiled.error;
        const std::string bytes = uc::image::serializeImage(*compiled.image);
        const uc::image::ImportResult r = importInto(dir, bytes, "p" + std::to_string(seed));
        ASSERT_TRUE(r.ok()) << r.error;
        // parGen is printed on failure, as most keys come from it.
        ASSERT_EQ(lines(r.differences), std::vector<std::string>{}) << parGen;
        const auto again = uc::image::compileProject(r.projectDir);
        ASSERT_TRUE(again.ok());
        // Compiling the rebuilt project must give the first image byte for byte.
        ASSERT_EQ(uc::image::serializeImage(*again.image), bytes);
    }
}

// Any 26624 bytes, however damaged: a project is made, nothing breaks, and that project, made into
// an image and imported again, gives itself back exactly.
TEST(ImageRebuild, AnyBytesGiveAProjectThatIsStableOnceRebuilt) {
    TempDir dir;
    // Fixed seed, so the damaged images are the same on every run.
    std::mt19937 rng(7);
    const std::string full = readFile(testDataDir() / "image_full" / "bank.bin");
    for (int n = 0; n < 40; ++n) {
        SCOPED_TRACE("image " + std::to_string(n));
        std::string bytes = full;
        // Some images wholly random, the others the full image with a few hundred bytes changed.
        if (n % 4 == 0)
            for (char& c : bytes)
                c = static_cast<char>(rng());
        else
            for (int k = 0; k < 300; ++k)
                bytes[rng() % bytes.size()] = static_cast<char>(rng());
        // Import must accept any bytes of the right size, however damaged.
        const uc::image::ImportResult first = importInto(dir, bytes, "a" + std::to_string(n));
        ASSERT_TRUE(first.ok()) << first.error;
        // The project rebuilt from damaged bytes must itself compile.
        const auto compiled = uc::image::compileProject(first.projectDir);
        ASSERT_TRUE(compiled.ok()) << compiled.error;
        const uc::image::ImportResult second =
            importInto(dir, uc::image::serializeImage(*compiled.image), "b" + std::to_string(n));
        ASSERT_TRUE(second.ok());
        // Nothing remains that the documents cannot give back: one rebuild reaches a stable
        // project.
        EXPECT_EQ(lines(second.differences), std::vector<std::string>{});
    }
}

} // namespace
} // namespace uc::test

/*
 * Checks how ParGen.xml is read into a ParGenDocument, turned into ParGenFields and written back.
 * loadParGen fills doc.keys, with exists and error telling a missing file from a malformed one.
 * parGenFieldsFrom maps keys to fields, taking a fallback for each missing key. parGenXml and
 * saveParGen write the fields back in a fixed order under Par_Gen. Further tests cover the SNMP v3
 * text decoders, the version and gateway flag rules, save errors and which SNMP v3 rows are shown.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "core/comm/pargen_document.hpp"
#include "core/comm/pargen_fields.hpp"
#include "core/comm/pargen_keys.hpp"
#include "core/comm/pargen_writer.hpp"
#include "core/comm/snmpv3_choices.hpp"
#include "support/status_text.hpp"
#include "support/temp_dir.hpp"

namespace {

namespace fs = std::filesystem;
using uc::test::readFile;
using uc::test::TempDir;
using uc::test::writeFile;

uc::comm::ParGenFields fieldsOf(const fs::path& path) {
    const uc::comm::ParGenLoad load = uc::comm::loadParGen(path);
    // gtest builds the streamed message only when the check fails, so *load.error is read only
    // when an error exists.
    EXPECT_FALSE(load.error) << *load.error;
    return uc::comm::parGenFieldsFrom(load.doc);
}

// A document with the given children under a root named `root`.
std::string document(const std::string& children, const std::string& root = "Par_Gen") {
    return "<" + root + ">" + children + "</" + root + ">";
}

// A missing file is not an error: exists is false and every field takes its fallback, the same
// values parGenFallbackFields() returns.
TEST(ParGenDocument, MissingFileGivesTheWindowsFallbacks) {
    TempDir dir;
    const uc::comm::ParGenLoad load = uc::comm::loadParGen(dir / "ParGen.xml");
    EXPECT_FALSE(load.doc.exists);
    EXPECT_FALSE(load.error);
    const uc::comm::ParGenFields f = uc::comm::parGenFieldsFrom(load.doc);

    // Fields not set here, such as the contact, location, user and passes, keep ParGenFields'
    // defaults.
    uc::comm::ParGenFields expected;
    expected.E_IP = {"192", "168", "0", "5"};
    expected.E_SM = {"255", "255", "255", "0"};
    expected.E_GAT = {"192", "168", "0", "1"};
    expected.CB_EN_GAT = false;
    expected.E_PORT = "34964";
    expected.E_Profinet_Name_Station = "devicename1";
    expected.E_NB_IN_PROFINET = "32";
    expected.E_NB_OUT_PROFINET = "32";
    expected.E_SNMP_IP = {"192", "168", "0", "11"};
    expected.E_SNMP_SM = {"255", "255", "255", "0"};
    expected.E_SNMP_GAT = {"192", "168", "0", "1"};
    expected.CB_SNMP_En_Gat = false;
    expected.E_SNMP_Name_Of_Station = "snmpname1";
    expected.CB_SNMP_Version = uc::comm::Snmp_Version_3;
    expected.CB_SNMP_Secure_Lev = uc::comm::Security_NoAuth_NoPriv;
    expected.CB_SNMP_Auth_Mode = 0;
    expected.CB_SNMP_Priv_Mode = 0;
    EXPECT_EQ(f, expected);
    EXPECT_EQ(uc::comm::parGenFallbackFields(), expected);
}

// Each key in the file overrides only its own field. An empty element gives the empty text rather
// than the fallback, as SNMP_Contact shows.
TEST(ParGenDocument, MissingKeysTakeTheirOwnFallbackOnly) {
    TempDir dir;
    writeFile(dir / "ParGen.xml", document("<PROFINET_IP4>77</PROFINET_IP4><SNMP_Contact></SNMP_Contact>"
                                           "<PROFINET_NB_OUT>100</PROFINET_NB_OUT>"));
    const uc::comm::ParGenFields f = fieldsOf(dir / "ParGen.xml");
    EXPECT_EQ(f.E_IP[3], "77");
    EXPECT_EQ(f.E_IP[2], "0");
    EXPECT_EQ(f.E_NB_IN_PROFINET, "32");
    EXPECT_EQ(f.E_NB_OUT_PROFINET, "100");
    EXPECT_EQ(f.E_SNMP_Contact, "");
    EXPECT_EQ(f.E_SNMP_Name_Of_Station, "snmpname1");
}

TEST(ParGenDocument, SavedDocumentHasTheFixedShape) {
    uc::comm::ParGenFields f = uc::comm::parGenFallbackFields();
    f.E_SNMP_Contact = "A&B <ops>";
    f.CB_SNMP_En_Gat = true;
    f.CB_SNMP_Version = uc::comm::Snmp_Version_2;
    f.CB_SNMP_Secure_Lev = uc::comm::Security_Auth_Priv;
    f.CB_SNMP_Auth_Mode = 1;
    f.CB_SNMP_Priv_Mode = 1;
    // The writer emits every key in one fixed order with no indentation and escapes &, < and >. It
    // writes empty values as self-closing elements and turns the version index into three 0/1
    // flags. The choice indices become their names, and a version comment and newline follow the
    // root.
    const std::string expected =
        "<Par_Gen><PROFINET_IP1>192</PROFINET_IP1><PROFINET_IP2>168</PROFINET_IP2><PROFINET_IP3>0</"
        "PROFINET_IP3>"
        "<PROFINET_IP4>5</PROFINET_IP4><PROFINET_SM1>255</PROFINET_SM1><PROFINET_SM2>255</PROFINET_SM2>"
        "<PROFINET_SM3>255</PROFINET_SM3><PROFINET_SM4>0</PROFINET_SM4><PROFINET_GAT1>192</PROFINET_GAT1>"
        "<PROFINET_GAT2>168</PROFINET_GAT2><PROFINET_GAT3>0</PROFINET_GAT3><PROFINET_GAT4>1</PROFINET_GAT4>"
        "<PROFINET_EN_GAT>0</PROFINET_EN_GAT><PROFINET_PORT>34964</PROFINET_PORT>"
        "<PROFINET_NAME_STA>devicename1</PROFINET_NAME_STA><PROFINET_NB_IN>32</PROFINET_NB_IN>"
        "<PROFINET_NB_OUT>32</PROFINET_NB_OUT><SNMP_IP1>192</SNMP_IP1><SNMP_IP2>168</SNMP_IP2><SNMP_IP3>0</"
        "SNMP_IP3>"
        "<SNMP_IP4>11</SNMP_IP4><SNMP_SM1>255</SNMP_SM1><SNMP_SM2>255</SNMP_SM2><SNMP_SM3>255</SNMP_SM3>"
        "<SNMP_SM4>0</SNMP_SM4><SNMP_GAT1>192</SNMP_GAT1><SNMP_GAT2>168</SNMP_GAT2><SNMP_GAT3>0</SNMP_GAT3>"
        "<SNMP_GAT4>1</SNMP_GAT4><SNMP_EN_GAT>1</SNMP_EN_GAT><SNMP_Name_of_Station>snmpname1</"
        "SNMP_Name_of_Station>"
        "<SNMP_Contact>A&amp;B &lt;ops&gt;</SNMP_Contact><SNMP_Location/><SNMP_VERSION1>0</SNMP_VERSION1>"
        "<SNMP_VERSION2>1</SNMP_VERSION2><SNMP_VERSION3>0</SNMP_VERSION3><SNMP_VER3_USER/>"
        "<SNMP_VER3_SECURITY_LEVEL>Auth Priv</SNMP_VER3_SECURITY_LEVEL><SNMP_VER3_AUTHORITY/>"
        "<SNMP_VER3_AUTHORITY_MODE>SHA</SNMP_VER3_AUTHORITY_MODE><SNMP_VER3_PRIVACY/>"
        "<SNMP_VER3_PRIVACY_MODE>AES</SNMP_VER3_PRIVACY_MODE></Par_Gen><!--SW_VERSION = 1.200-->\n";
    EXPECT_EQ(uc::comm::parGenXml(f), expected);
}

TEST(ParGenDocument, RoundTripKeepsEveryFieldAsTyped) {
    TempDir dir;
    uc::comm::ParGenFields f;
    f.E_IP = {"10", " 1", "0x0A", "abc"}; // stored as typed, never trimmed or converted
    f.E_SM = {"255", "255", "0", "0"};
    f.E_GAT = {"10", "0", "0", "254"};
    f.CB_EN_GAT = true;
    f.E_PORT = "34964";
    f.E_Profinet_Name_Station = "DEVICE-Name-longer-than-15";
    f.E_NB_IN_PROFINET = "1023";
    f.E_NB_OUT_PROFINET = "1";
    f.E_SNMP_IP = {"172", "16", "3", "4"};
    f.E_SNMP_SM = {"255", "255", "252", "0"};
    f.E_SNMP_GAT = {"x", "", "  ", "1"};
    f.CB_SNMP_En_Gat = false;
    f.E_SNMP_Name_Of_Station = "snmp name";
    f.E_SNMP_Contact = "";
    f.E_SNMP_Location = "Hall 3 \xC3\xA4\xE2\x82\xAC\r\n\x7F\t"; // C0 controls other than tab, LF and CR are
                                                                 // no XML 1.0 characters
    f.CB_SNMP_Version = uc::comm::Snmp_Version_3;
    f.E_SNMP_User = "operator";
    f.CB_SNMP_Secure_Lev = uc::comm::Security_Auth_NoPriv;
    f.E_SNMP_Auth_Pass = "  spaced pass  ";
    f.CB_SNMP_Auth_Mode = 1;
    f.E_SNMP_Priv_Pass = "12345678901234567890";
    f.CB_SNMP_Priv_Mode = 1;
    // errorOf gives the error text of a failed call, or nothing when it succeeded.
    ASSERT_FALSE(uc::test::errorOf(uc::comm::saveParGen(dir / "ParGen.xml", f)));
    // Every field must read back unchanged, including the odd octets, the blanks, and the carriage
    // return and other bytes of the location.
    EXPECT_EQ(fieldsOf(dir / "ParGen.xml"), f);
}

// Whatever port the file holds, reading yields 34964 and saving writes 34964.
TEST(ParGenDocument, PortIsAlwaysWrittenAs34964) {
    TempDir dir;
    writeFile(dir / "ParGen.xml", document("<PROFINET_PORT>502</PROFINET_PORT>"));
    const uc::comm::ParGenFields f = fieldsOf(dir / "ParGen.xml");
    EXPECT_EQ(f.E_PORT, "34964");
    ASSERT_FALSE(uc::test::errorOf(uc::comm::saveParGen(dir / "ParGen.xml", f)));
    EXPECT_NE(readFile(dir / "ParGen.xml").find("<PROFINET_PORT>34964</PROFINET_PORT>"), std::string::npos);
}

// Keys outside the writer's table stay in doc.keys after loading and can be read by key, but
// saving from fields drops them.
TEST(ParGenDocument, KeysOutsideTheTableAreGoneAfterSaving) {
    TempDir dir;
    writeFile(dir / "ParGen.xml",
              document("<SNMP_VER3_PRIVACY_MODE>AES</SNMP_VER3_PRIVACY_MODE>"
                       "<SNMP_VER3_PRIVACY_HEX>1</SNMP_VER3_PRIVACY_HEX><OTHER_KEY>7</OTHER_KEY>"));
    const uc::comm::ParGenLoad load = uc::comm::loadParGen(dir / "ParGen.xml");
    EXPECT_EQ(load.doc.get(uc::comm::ParGen_Privacy_Hex_Key), "1"); // the image compiler reads it
    ASSERT_FALSE(
        uc::test::errorOf(uc::comm::saveParGen(dir / "ParGen.xml", uc::comm::parGenFieldsFrom(load.doc))));
    const std::string saved = readFile(dir / "ParGen.xml");
    EXPECT_EQ(saved.find("PRIVACY_HEX"), std::string::npos);
    EXPECT_EQ(saved.find("OTHER_KEY"), std::string::npos);
    EXPECT_NE(saved.find("<SNMP_VER3_PRIVACY_MODE>AES</SNMP_VER3_PRIVACY_MODE>"), std::string::npos);
}

// How the reader finds the root and a key: each document sets PROFINET_IP1 one way or another.
struct LookupCase {
    const char* what;
    std::string bytes;
    const char* expectedIp1;
};

// The cases pin down these rules. Any root name is accepted, and a declaration or comments may
// come before it. The first direct child with the key's name wins, even when it holds child
// elements and so counts as missing. Names match case-sensitively, blanks inside an element are
// kept, and whitespace between elements is ignored. A nested or absent key takes the fallback 192.
TEST(ParGenDocument, LookupFollowsTheReadingRules) {
    const LookupCase cases[] = {
        {"root with another name", document("<PROFINET_IP1>10</PROFINET_IP1>", "Settings"), "10"},
        {"XML declaration before the root",
         "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!-- saved by hand -->\n" +
             document("<PROFINET_IP1>11</PROFINET_IP1>"),
         "11"},
        {"first occurrence wins", document("<PROFINET_IP1>12</PROFINET_IP1><PROFINET_IP1>99</PROFINET_IP1>"),
         "12"},
        {"element with children counts as missing",
         document("<PROFINET_IP1><b>13</b></PROFINET_IP1><PROFINET_IP1>99</PROFINET_IP1>"), "192"},
        {"names are case-sensitive", document("<profinet_ip1>14</profinet_ip1>"), "192"},
        {"indented document", "<Par_Gen>\n  <PROFINET_IP1>15</PROFINET_IP1>\n</Par_Gen>\n", "15"},
        {"blanks are a value", document("<PROFINET_IP1>  </PROFINET_IP1>"), "  "},
        {"empty element is the empty text", document("<PROFINET_IP1/>"), ""},
        {"key nested deeper is not a key", document("<G><PROFINET_IP1>16</PROFINET_IP1></G>"), "192"},
        {"empty file", "", "192"},
        {"only a comment", "<!-- nothing -->", "192"},
    };
    // Every case must load without an error, including the empty file and the comment-only file,
    // which behave like a missing key.
    for (const LookupCase& c : cases) {
        TempDir dir;
        writeFile(dir / "ParGen.xml", c.bytes);
        const uc::comm::ParGenLoad load = uc::comm::loadParGen(dir / "ParGen.xml");
        EXPECT_FALSE(load.error) << c.what;
        EXPECT_EQ(uc::comm::parGenFieldsFrom(load.doc).E_IP[0], c.expectedIp1) << c.what;
    }
}

TEST(ParGenDocument, MalformedFileIsAnErrorNamingFileAndPosition) {
    TempDir dir;
    writeFile(dir / "ParGen.xml", "<Par_Gen>\n<PROFINET_IP1>10</PROFINET_IP2>\n</Par_Gen>");
    const uc::comm::ParGenLoad load = uc::comm::loadParGen(dir / "ParGen.xml");
    ASSERT_TRUE(load.error);
    EXPECT_NE(load.error->find("ParGen.xml"), std::string::npos) << *load.error;
    EXPECT_NE(load.error->find("line 2"), std::string::npos) << *load.error;
    EXPECT_TRUE(load.doc.keys.empty());
}

// One row per combination of the three SNMP_VERSION texts; nullptr leaves that key out of the
// document.
struct FlagCase {
    const char* v1;
    const char* v2;
    const char* v3;
    int expectedVersion;
};

// The highest flag whose text is exactly "1" picks the version, and version 3 is taken when none
// is set. Example: 1/0/1 gives version 3 and 1/1/0 gives version 2. "true" and " 1" do not count
// as set.
TEST(ParGenDocument, VersionRuleHighestSetFlagWins) {
    const FlagCase cases[] = {
        {"0", "0", "0", uc::comm::Snmp_Version_3},  {"1", "0", "0", uc::comm::Snmp_Version_1},
        {"0", "1", "0", uc::comm::Snmp_Version_2},  {"1", "0", "1", uc::comm::Snmp_Version_3},
        {"1", "1", "0", uc::comm::Snmp_Version_2},  {"true", "0", "0", uc::comm::Snmp_Version_3},
        {" 1", "0", "0", uc::comm::Snmp_Version_3}, {nullptr, "1", nullptr, uc::comm::Snmp_Version_2},
    };
    for (const FlagCase& c : cases) {
        uc::comm::ParGenDocument doc;
        doc.exists = true;
        if (c.v1)
            doc.keys["SNMP_VERSION1"] = c.v1;
        if (c.v2)
            doc.keys["SNMP_VERSION2"] = c.v2;
        if (c.v3)
            doc.keys["SNMP_VERSION3"] = c.v3;
        EXPECT_EQ(uc::comm::parGenFieldsFrom(doc).CB_SNMP_Version, c.expectedVersion)
            << (c.v1 ? c.v1 : "-") << "/" << (c.v2 ? c.v2 : "-") << "/" << (c.v3 ? c.v3 : "-");
    }
}

// The gateway flag is true only for the text "1"; blanks, a leading zero, other words and the
// empty text all leave it false.
TEST(ParGenDocument, GatewayFlagIsSetOnlyByExactlyOne) {
    for (const char* text : {"true", " 1", "1 ", "01", "Y", ""}) {
        uc::comm::ParGenDocument doc;
        doc.keys["PROFINET_EN_GAT"] = text;
        EXPECT_FALSE(uc::comm::parGenFieldsFrom(doc).CB_EN_GAT) << '"' << text << '"';
    }
    uc::comm::ParGenDocument doc;
    doc.keys["PROFINET_EN_GAT"] = "1";
    doc.keys["SNMP_EN_GAT"] = "1";
    EXPECT_TRUE(uc::comm::parGenFieldsFrom(doc).CB_EN_GAT);
    EXPECT_TRUE(uc::comm::parGenFieldsFrom(doc).CB_SNMP_En_Gat);
}

// decode points at one of the three text-to-index functions, so one table covers all of them.
struct DecoderCase {
    int (*decode)(std::string_view);
    const char* text;
    int expected;
};

// Outer blanks, tabs and newlines are trimmed and case is ignored, but inner spacing must match
// exactly. Unknown text, the empty text included, decodes to 0.
TEST(SnmpV3Decoders, TrimAndIgnoreCase) {
    const DecoderCase cases[] = {
        {uc::comm::Security_Level_Index, "NoAuth NoPriv", 0},
        {uc::comm::Security_Level_Index, "Auth NoPriv", 1},
        {uc::comm::Security_Level_Index, "Auth Priv", 2},
        {uc::comm::Security_Level_Index, "  auth priv  ", 2},
        {uc::comm::Security_Level_Index, "authpriv", 0},
        {uc::comm::Security_Level_Index, "AUTH  PRIV", 0},
        {uc::comm::Security_Level_Index, "\tAuth NoPriv\n", 1},
        {uc::comm::Security_Level_Index, "", 0},
        {uc::comm::Auth_Mode_Index, "MD5", 0},
        {uc::comm::Auth_Mode_Index, "sha", 1},
        {uc::comm::Auth_Mode_Index, " SHA ", 1},
        {uc::comm::Auth_Mode_Index, "SHA1", 0},
        {uc::comm::Auth_Mode_Index, "SHA-256", 0},
        {uc::comm::Priv_Mode_Index, "DES", 0},
        {uc::comm::Priv_Mode_Index, "aes", 1},
        {uc::comm::Priv_Mode_Index, "AES128", 0},
        {uc::comm::Priv_Mode_Index, "3DES", 0},
    };
    for (const DecoderCase& c : cases)
        EXPECT_EQ(c.decode(c.text), c.expected) << '"' << c.text << '"';
}

// Saving over a read-only file must fail with a message containing "read-only", and the file must
// keep its old bytes.
TEST(ParGenDocument, ReadOnlyFileIsRefusedAndUntouched) {
    TempDir dir;
    const fs::path file = dir / "ParGen.xml";
    const std::string before = document("<PROFINET_IP1>10</PROFINET_IP1>");
    writeFile(file, before);
    fs::permissions(file, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    const auto error = uc::test::errorOf(uc::comm::saveParGen(file, uc::comm::parGenFallbackFields()));
    ASSERT_TRUE(error);
    EXPECT_NE(error->find("read-only"), std::string::npos) << *error;
    EXPECT_EQ(readFile(file), before);
}

// A file where the project folder goes makes the save fail with a message naming ParGen.xml.
TEST(ParGenDocument, MissingProjectFolderIsAnError) {
    TempDir dir;
    writeFile(dir / "notafolder", "x"); // a file where the project folder should be
    const auto error = uc::test::errorOf(
        uc::comm::saveParGen(dir / "notafolder" / "ParGen.xml", uc::comm::parGenFallbackFields()));
    ASSERT_TRUE(error);
    EXPECT_NE(error->find("ParGen.xml"), std::string::npos) << *error;
}

// The user row appears only with version 3. Authentication also needs a level above NoAuth NoPriv,
// and privacy needs Auth Priv.
TEST(SnmpV3Rows, FollowVersionAndSecurityLevel) {
    EXPECT_FALSE(uc::comm::snmpV3Rows(uc::comm::Snmp_Version_2, uc::comm::Security_Auth_Priv).user);
    EXPECT_FALSE(uc::comm::snmpV3Rows(uc::comm::Snmp_Version_1, uc::comm::Security_Auth_Priv).privacy);
    const uc::comm::SnmpV3Rows noAuth =
        uc::comm::snmpV3Rows(uc::comm::Snmp_Version_3, uc::comm::Security_NoAuth_NoPriv);
    EXPECT_TRUE(noAuth.user);
    EXPECT_FALSE(noAuth.authentication);
    const uc::comm::SnmpV3Rows authNoPriv =
        uc::comm::snmpV3Rows(uc::comm::Snmp_Version_3, uc::comm::Security_Auth_NoPriv);
    EXPECT_TRUE(authNoPriv.authentication);
    EXPECT_FALSE(authNoPriv.privacy);
    EXPECT_TRUE(uc::comm::snmpV3Rows(uc::comm::Snmp_Version_3, uc::comm::Security_Auth_Priv).privacy);
}

} // namespace

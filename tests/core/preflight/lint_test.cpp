/*
 * Runs lintDocuments on projects built in memory, each case naming only the values it changes from
 * a clean ParGen.xml and clean trap rows. Every finding is rendered as "CODE place | detail" and
 * compared in the order it is returned. A table of rule cases covers the station name, network
 * addresses, the SNMP agent and the access rows. Separate tests cover a missing or unreadable
 * document, the rows that reach the image, texts taken from the string table, the window checks'
 * own messages, and agreement with net-snmp's snmpget on pass-phrase length.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "core/i18n/string_table.hpp"
#include "core/preflight/lint.hpp"
#include "project_builder.hpp"
#include "temp_dir.hpp"

namespace {

using namespace uc::preflight;
using uc::comm::ParGenLoad;
using uc::snmp::TrapLoad;
using namespace uc::test::preflight;

// "CODE place" or "CODE place | detail" of each finding, in order.
std::vector<std::string> summary(const std::vector<Finding>& findings) {
    // One line per finding lets a whole result compare with a single EXPECT_EQ, and a mismatch
    // then prints every finding at once.
    std::vector<std::string> out;
    // The detail part is added only when the finding has one, so a finding without detail reads
    // just "CODE place", as in "PN-NAME-EMPTY ParGen.xml PROFINET_NAME_STA".
    for (const Finding& f : findings)
        out.push_back(std::string(f.code()) + " " + findingPlace(f) +
                      (f.detail.empty() ? "" : " | " + f.detail));
    return out;
}

// One case of the rule table: the changes applied to the clean project and the findings they must
// give, in order; the clean project itself gives none.
struct RuleCase {
    // Streamed with a failing expectation, so the failing case can be told from the others.
    const char* name;
    Values parGen; // changes to the clean project's ParGen.xml
    // One entry per read row, as changes to the clean read row of the same number counted from 1;
    // an empty map keeps that row clean, and an empty vector leaves the table with no rows.
    std::vector<Values> read;
    // The same for write rows, changed from the clean write row of their number.
    std::vector<Values> write;
    // Summaries as summary() builds them, in the order lintDocuments reports them; an empty list
    // means the case must raise nothing.
    std::vector<std::string> expected;
};

// Built once, on the first call, as a function-local static and shared by every later call.
const std::vector<RuleCase>& ruleCases() {
    // In the overlap example, write row 1 at Position 2 with 16 bits covers 2.0-3.7 and write row
    // 2 at Position 3, Bit 4, 4 bits covers 3.4-3.7. Each row therefore reports the other's number
    // and the shared range 3.4-3.7. Read row 1 at Position 500 with the clean 8 bits covers
    // 500.0-500.7, beyond a 16-byte PROFINET_NB_OUT area. Likewise Position 15, Bit 1 spans
    // 15.1-16.0, one bit past that area.
    static const std::vector<RuleCase> cases = {
        {"clean project", {}, {{}, {}}, {{}, {}}, {}},

        // The examples.
        {"station name typed with a capital, an underscore and a blank",
         {{"PROFINET_NAME_STA", "My_Station 1"}},
         {},
         {},
         {"PN-NAME-CHARS ParGen.xml PROFINET_NAME_STA | my-station-1"}},
        {"authentication pass phrase of five characters",
         {{"SNMP_VER3_AUTHORITY", "abcde"}},
         {},
         {},
         {"SNMP-V3-AUTH-SHORT ParGen.xml SNMP_VER3_AUTHORITY"}},
        {"two write rows sharing bits, a read row at byte 500 of a 16-byte area",
         {{"PROFINET_NB_OUT", "16"}},
         {{{"Position", "500"}}},
         {{{"Position", "2"}, {"NumBits", "16"}}, {{"Position", "3"}, {"Bit", "4"}, {"NumBits", "4"}}},
         {"ROW-OUTSIDE-AREA SNMP_Trap.xml read row 1 Position | 500.0-500.7 (PROFINET_NB_OUT = 16)",
          "ROW-OVERLAP-WRITE SNMP_Trap.xml write row 1 Position | 2: 3.4-3.7",
          "ROW-OVERLAP-WRITE SNMP_Trap.xml write row 2 Position | 1: 3.4-3.7"}},

        // Station name (its clauses in detail: station_name_test).
        {"empty station name is a warning",
         {{"PROFINET_NAME_STA", ""}},
         {},
         {},
         {"PN-NAME-EMPTY ParGen.xml PROFINET_NAME_STA"}},
        {"16 characters fit the image", {{"PROFINET_NAME_STA", "abcdefghij-12345"}}, {}, {}, {}},
        {"17 characters do not",
         {{"PROFINET_NAME_STA", "abcdefghij-123456"}},
         {},
         {},
         {"PN-NAME-DEVICE-LENGTH ParGen.xml PROFINET_NAME_STA | abcdefghij-12345"}},
        {"a missing name is the window's devicename1", {{"PROFINET_NAME_STA", Absent}}, {}, {}, {}},

        // Network sides.
        {"mask with a hole",
         {{"PROFINET_SM2", "0"}},
         {},
         {},
         {"NET-MASK ParGen.xml PROFINET_SM | 255.0.255.0"}},
        {"network address",
         {{"PROFINET_IP4", "0"}},
         {},
         {},
         {"NET-ADDRESS-NETWORK ParGen.xml PROFINET_IP | 192.168.0.0"}},
        {"broadcast address",
         {{"PROFINET_IP4", "255"}},
         {},
         {},
         {"NET-ADDRESS-BROADCAST ParGen.xml PROFINET_IP | 192.168.0.255"}},
        {"first and last host addresses", {{"PROFINET_IP4", "1"}, {"SNMP_IP4", "254"}}, {}, {}, {}},
        {"a /30 network address",
         {{"PROFINET_SM4", "252"}, {"PROFINET_IP4", "4"}},
         {},
         {},
         {"NET-ADDRESS-NETWORK ParGen.xml PROFINET_IP | 192.168.0.4"}},
        {"a /31 has neither network nor broadcast address",
         {{"PROFINET_SM4", "254"}, {"PROFINET_IP4", "4"}},
         {},
         {},
         {}},
        {"0.0.0.0",
         {{"PROFINET_IP1", "0"}, {"PROFINET_IP2", "0"}, {"PROFINET_IP3", "0"}, {"PROFINET_IP4", "0"}},
         {},
         {},
         {"NET-ADDRESS-ZERO ParGen.xml PROFINET_IP | 0.0.0.0"}},
        {"loopback",
         {{"SNMP_IP1", "127"}},
         {},
         {},
         {"NET-ADDRESS-LOOPBACK ParGen.xml SNMP_IP | 127.168.0.11"}},
        {"just below loopback and multicast", {{"PROFINET_IP1", "126"}, {"SNMP_IP1", "223"}}, {}, {}, {}},
        {"multicast, first and last block",
         {{"PROFINET_IP1", "224"}, {"SNMP_IP1", "239"}},
         {},
         {},
         {"NET-ADDRESS-MULTICAST ParGen.xml PROFINET_IP | 224.168.0.5",
          "NET-ADDRESS-MULTICAST ParGen.xml SNMP_IP | 239.168.0.11"}},
        {"reserved and limited broadcast",
         {{"PROFINET_IP1", "240"},
          {"SNMP_IP1", "255"},
          {"SNMP_IP2", "255"},
          {"SNMP_IP3", "255"},
          {"SNMP_IP4", "255"}},
         {},
         {},
         {"NET-ADDRESS-RESERVED ParGen.xml PROFINET_IP | 240.168.0.5",
          "NET-ADDRESS-RESERVED ParGen.xml SNMP_IP | 255.255.255.255"}},
        {"gateway outside the subnet",
         {{"PROFINET_EN_GAT", "1"}, {"PROFINET_GAT3", "1"}},
         {},
         {},
         {"NET-GATEWAY-SUBNET ParGen.xml PROFINET_GAT | 192.168.1.1"}},
        {"gateway outside the subnet but not used", {{"PROFINET_GAT3", "1"}}, {}, {}, {}},
        {"gateway inside the subnet", {{"PROFINET_EN_GAT", "1"}, {"SNMP_EN_GAT", "1"}}, {}, {}, {}},
        {"gateway is the address",
         {{"SNMP_EN_GAT", "1"}, {"SNMP_GAT4", "11"}},
         {},
         {},
         {"NET-GATEWAY-SELF ParGen.xml SNMP_GAT | 192.168.0.11"}},
        {"an octet the window refuses is reported by its check alone",
         {{"PROFINET_IP1", "300"}},
         {},
         {},
         {"CHECK-COMM ParGen.xml PROFINET_IP1"}},

        // SNMP agent.
        {"no version enabled", {{"SNMP_VERSION3", "0"}}, {}, {}, {"SNMP-NO-VERSION ParGen.xml SNMP_VERSION"}},
        {"v3 with an empty user",
         {{"SNMP_VER3_USER", " "}},
         {},
         {},
         {"SNMP-V3-USER ParGen.xml SNMP_VER3_USER"}},
        {"pass phrases of 8 characters",
         {{"SNMP_VER3_AUTHORITY", "12345678"}, {"SNMP_VER3_PRIVACY", "abcdefgh"}},
         {},
         {},
         {}},
        {"privacy pass phrase of 7 characters",
         {{"SNMP_VER3_PRIVACY", "abcdefg"}},
         {},
         {},
         {"SNMP-V3-PRIV-SHORT ParGen.xml SNMP_VER3_PRIVACY"}},
        {"a short hexadecimal AES key is not a pass phrase",
         {{"SNMP_VER3_PRIVACY", "0a0b"}, {"SNMP_VER3_PRIVACY_HEX", "1"}},
         {},
         {},
         {}},
        {"the hexadecimal flag means nothing for DES",
         {{"SNMP_VER3_PRIVACY", "0a0b"}, {"SNMP_VER3_PRIVACY_HEX", "1"}, {"SNMP_VER3_PRIVACY_MODE", "DES"}},
         {},
         {},
         {"SNMP-V3-PRIV-SHORT ParGen.xml SNMP_VER3_PRIVACY",
          "SNMP-V3-DES ParGen.xml SNMP_VER3_PRIVACY_MODE"}},
        {"Auth NoPriv does not use the privacy pass phrase; MD5",
         {{"SNMP_VER3_SECURITY_LEVEL", "Auth NoPriv"},
          {"SNMP_VER3_PRIVACY", ""},
          {"SNMP_VER3_AUTHORITY_MODE", "MD5"}},
         {},
         {},
         {"SNMP-V3-MD5 ParGen.xml SNMP_VER3_AUTHORITY_MODE"}},
        {"NoAuth NoPriv uses no pass phrase",
         {{"SNMP_VER3_SECURITY_LEVEL", "NoAuth NoPriv"},
          {"SNMP_VER3_AUTHORITY", ""},
          {"SNMP_VER3_PRIVACY", ""}},
         {},
         {},
         {"SNMP-V3-NOAUTH ParGen.xml SNMP_VER3_SECURITY_LEVEL"}},
        {"v3 rules only when v3 is enabled",
         {{"SNMP_VERSION3", "0"},
          {"SNMP_VERSION2", "1"},
          {"SNMP_VER3_USER", ""},
          {"SNMP_VER3_AUTHORITY", "x"}},
         {},
         {},
         {}},
        {"default communities with v2c, named on every row",
         {{"SNMP_VERSION3", "0"}, {"SNMP_VERSION2", "1"}},
         {{{"Community_Name", "public"}}, {}},
         {{{"Community_Name", "PRIVATE"}}},
         {"SNMP-COMMUNITY-DEFAULT SNMP_Trap.xml read row 1 Community_Name | public",
          "SNMP-COMMUNITY-DEFAULT SNMP_Trap.xml write row 1 Community_Name | PRIVATE"}},
        {"default communities with v1 beside v3",
         {{"SNMP_VERSION1", "1"}},
         {{{"Community_Name", "public"}}},
         {},
         {"SNMP-COMMUNITY-DEFAULT SNMP_Trap.xml read row 1 Community_Name | public"}},
        {"communities unused with v3 only", {}, {{{"Community_Name", "public"}}}, {}, {}},

        // Access rows.
        {"adjacent write rows do not overlap",
         {},
         {},
         {{{"Position", "2"}, {"NumBits", "16"}}, {{"Position", "4"}}},
         {}},
        {"overlapping read rows are a warning; a disabled row takes no bits",
         {},
         {{{"Position", "4"}, {"Bit", "0"}, {"NumBits", "3"}},
          {{"Position", "4"}, {"Bit", "2"}, {"NumBits", "1"}},
          {{"Position", "4"}, {"Enable", "N"}}},
         {},
         {"ROW-OVERLAP-READ SNMP_Trap.xml read row 1 Position | 2: 4.2-4.2",
          "ROW-OVERLAP-READ SNMP_Trap.xml read row 2 Position | 1: 4.2-4.2"}},
        {"a row overlapping two others names both",
         {},
         {},
         {{{"Position", "0"}, {"Type", "String"}, {"NumBits", "4"}},
          {{"Position", "1"}},
          {{"Position", "3"}}},
         {"ROW-OVERLAP-WRITE SNMP_Trap.xml write row 1 Position | 2: 1.0-1.7; 3: 3.0-3.7",
          "ROW-OVERLAP-WRITE SNMP_Trap.xml write row 2 Position | 1: 1.0-1.7",
          "ROW-OVERLAP-WRITE SNMP_Trap.xml write row 3 Position | 1: 3.0-3.7"}},
        {"last byte of the area", {{"PROFINET_NB_OUT", "16"}}, {{{"Position", "15"}}}, {}, {}},
        {"one bit past the area",
         {{"PROFINET_NB_OUT", "16"}},
         {{{"Position", "15"}, {"Bit", "1"}}},
         {},
         {"ROW-OUTSIDE-AREA SNMP_Trap.xml read row 1 Position | 15.1-16.0 (PROFINET_NB_OUT = 16)"}},
        {"the write table's area is PROFINET_NB_IN",
         {{"PROFINET_NB_IN", "4"}, {"PROFINET_NB_OUT", "16"}},
         {{{"Position", "4"}}},
         {{{"Position", "4"}}},
         {"ROW-OUTSIDE-AREA SNMP_Trap.xml write row 1 Position | 4.0-4.7 (PROFINET_NB_IN = 4)"}},
        {"last byte of the array, area 1023 bytes",
         {{"PROFINET_NB_OUT", "1023"}},
         {{{"Position", "1023"}}},
         {},
         {"ROW-OUTSIDE-AREA SNMP_Trap.xml read row 1 Position | 1023.0-1023.7 (PROFINET_NB_OUT = 1023)"}},
        {"one bit past the array",
         {{"PROFINET_NB_OUT", "1023"}},
         {{{"Position", "1023"}, {"Bit", "1"}}},
         {},
         {"ROW-OUTSIDE-ARRAY SNMP_Trap.xml read row 1 Position | 1023.1-1024.0"}},
        {"a position the image field cannot hold",
         {},
         {{{"Position", "70000"}}, {{"Position", "-1"}}},
         {},
         {"ROW-OUTSIDE-ARRAY SNMP_Trap.xml read row 1 Position | Position = 70000",
          "ROW-OUTSIDE-ARRAY SNMP_Trap.xml read row 2 Position | Position = -1"}},
        {"integer rows of 32 and 33 bits; a string of 16 bytes",
         {},
         {{{"NumBits", "32"}}, {{"Position", "8"}, {"NumBits", "33"}}},
         {{{"Position", "16"}, {"Type", "String"}, {"NumBits", "16"}}},
         {"ROW-INT-WIDE SNMP_Trap.xml read row 2 NumBits | 33"}},
        {"unusable trap destinations",
         {},
         {{{"On_Change", "Y"}, {"IP_Address", "0.0.0.0"}},
          {{"On_Timer", "Y"}, {"IP_Address", "127.0.0.1"}},
          {{"On_Change", "Y"}, {"IP_Address", "192.168.0.11"}},
          {{"On_Change", "Y"}, {"IP_Address", "192.168.0.255"}},
          {{"On_Change", "Y"}, {"IP_Address", "224.0.0.1"}},
          {{"On_Change", "Y"}, {"IP_Address", "192.168.0.20"}}},
         {},
         {"ROW-TRAP-DESTINATION SNMP_Trap.xml read row 1 IP_Address | 0.0.0.0",
          "ROW-TRAP-DESTINATION SNMP_Trap.xml read row 2 IP_Address | 127.0.0.1",
          "ROW-TRAP-DESTINATION SNMP_Trap.xml read row 3 IP_Address | 192.168.0.11",
          "ROW-TRAP-DESTINATION SNMP_Trap.xml read row 4 IP_Address | 192.168.0.255",
          "ROW-TRAP-DESTINATION SNMP_Trap.xml read row 5 IP_Address | 224.0.0.1"}},
        {"an invalid destination matters only to a trap row",
         {},
         {{{"On_Change", "Y"}, {"IP_Address", "10.0.0"}}, {{"IP_Address", "10.0.0"}}},
         {},
         {"CHECK-ACCESS SNMP_Trap.xml read row 1 IP_Address",
          "ROW-TRAP-DESTINATION SNMP_Trap.xml read row 1 IP_Address | 10.0.0"}},
        {"a destination beyond the subnet needs the gateway",
         {},
         {{{"On_Timer", "Y"}, {"IP_Address", "10.0.0.1"}}},
         {},
         {"ROW-TRAP-ROUTE SNMP_Trap.xml read row 1 IP_Address | 10.0.0.1"}},
        {"with the SNMP gateway it is reached",
         {{"SNMP_EN_GAT", "1"}},
         {{{"On_Timer", "Y"}, {"IP_Address", "10.0.0.1"}}},
         {},
         {}},
        {"a description that is an SMI keyword",
         {},
         {{{"Description", "current"}}, {{"Description", "currentvalue"}}},
         {{{"Description", "optional"}}},
         {"ROW-SMI-KEYWORD SNMP_Trap.xml read row 1 Description | current",
          "ROW-SMI-KEYWORD SNMP_Trap.xml write row 1 Description | optional"}},
        {"the editor's check names its row and cell",
         {},
         {{}, {{"Type", ""}}},
         {},
         {"CHECK-ACCESS SNMP_Trap.xml read row 2 Type"}},
        {"and in the write table",
         {},
         {},
         {{}, {{"Type", "String"}, {"Bit", "3"}}},
         {"CHECK-ACCESS SNMP_Trap.xml write row 2 Bit"}},
    };
    // The reference stays valid for the whole run because the vector is static.
    return cases;
}

// Every case gets fresh loads built from its own changes, so no case sees another's values.
TEST(PreflightRules, EachCaseGivesItsFindings) {
    for (const RuleCase& c : ruleCases()) {
        const std::vector<Finding> findings = lintDocuments(parGenLoad(c.parGen), trapLoad(c.read, c.write));
        // EXPECT rather than ASSERT, so one mismatched case does not hide the cases after it.
        EXPECT_EQ(summary(findings), c.expected) << c.name;
    }
}

// A default ParGenLoad gives the missing-document finding, yet the rows are still checked. They
// are measured against a PROFINET_NB_OUT area of 32 bytes, so a read row at byte 40, covering
// 40.0-40.7, lies outside it.
TEST(PreflightRules, MissingParGenIsAnErrorAndTheRowsUseTheWindowsAreas) {
    const TrapLoad trap = trapLoad({{{"Position", "40"}}}, {});
    const std::vector<Finding> findings = lintDocuments(ParGenLoad{}, trap);
    EXPECT_EQ(summary(findings),
              (std::vector<std::string>{
                  "PARGEN-MISSING ParGen.xml",
                  "ROW-OUTSIDE-AREA SNMP_Trap.xml read row 1 Position | 40.0-40.7 (PROFINET_NB_OUT = 32)"}));
    // The missing-document finding alone is enough to make hasErrors true.
    EXPECT_TRUE(hasErrors(findings));
}

// With both loads carrying an error text, lintDocuments returns nothing at all, not even for the
// read row at Position 9999. Reporting the load errors is left to the caller.
TEST(PreflightRules, UnreadableDocumentsAreLeftToTheCaller) {
    ParGenLoad parGen;
    parGen.error = "ParGen.xml: broken";
    TrapLoad trap = trapLoad({{{"Position", "9999"}}}, {});
    trap.error = "SNMP_Trap.xml: broken";
    EXPECT_TRUE(lintDocuments(parGen, trap).empty());
}

// Builds 258 write rows with row 2 switched off, so the enabled rows are 1 and 3 to 258, and the
// last row is the 257th enabled one.
TEST(PreflightRules, RowsBeyondTheFirst256EnabledDoNotReachTheImage) {
    std::vector<Values> write(258);
    // Positions repeat every 32 bytes, so many rows overlap; such findings are allowed, since only
    // the rows they name are checked, and each row gets its own description.
    for (size_t i = 0; i < write.size(); ++i)
        write[i] = {{"Position", std::to_string(i % 32)},
                    {"Enable", i == 1 ? "N" : "Y"},
                    {"Description", "w" + std::to_string(i)},
                    {"Community_Name", "c"}};
    write[257]["Position"] = "5000"; // the 257th enabled row: not in the image
    // Only the clean ParGen is used, so the areas are the window's fallbacks.
    const std::vector<Finding> findings = lintDocuments(parGenLoad({}), trapLoad({}, write));
    // Rows in findings count from 1, as in "write row 1", so no finding may name row 258. Its
    // out-of-array position must go unreported, while rows 1 to 257 may still give findings.
    for (const Finding& f : findings)
        EXPECT_LT(f.row, 258) << findingPlace(f);
}

// The name finding's text is the rule's entry, then the Entry_Valid_Form entry, then the suggested
// name. Setting both entries to other words changes the text to match, so neither is fixed in
// findingText.
TEST(PreflightRules, TextsComeFromTheStringTable) {
    uc::i18n::StringTable strings;
    const std::vector<Finding> findings =
        lintDocuments(parGenLoad({{"PROFINET_NAME_STA", "My_Station 1"}}), trapLoad({}, {}));
    // The capital, the underscore and the blank all fall under one rule, so exactly one finding is
    // expected.
    ASSERT_EQ(findings.size(), 1u);
    EXPECT_EQ(findingText(findings[0], strings),
              strings[Entry_Name_Characters] + " A valid form: my-station-1");
    strings.set(Entry_Name_Characters, "Nome non valido.");
    strings.set(Entry_Valid_Form, " Forma valida: ");
    EXPECT_EQ(findingText(findings[0], strings), "Nome non valido. Forma valida: my-station-1");

    // Every rule's text is a built-in entry of the pre-flight block.
    const uc::i18n::StringTable builtIn;
    // Rules is walked in full, so any rule with a non-zero entry needs a built-in text of more
    // than one character inside the 1200-1259 block.
    for (const Rule& r : Rules) {
        if (r.entry == 0)
            continue; // the window checks bring their own messages
        EXPECT_GE(r.entry, 1200) << r.code;
        EXPECT_LE(r.entry, 1259) << r.code;
        EXPECT_GT(builtIn[r.entry].size(), 1u) << r.code;
    }
}

// A window check finding is rendered with the trap check's own message, including row prefix and
// number, rather than with a pre-flight entry.
TEST(PreflightRules, TheWindowChecksKeepTheirMessages) {
    const uc::i18n::StringTable strings;
    const std::vector<Finding> findings = lintDocuments(parGenLoad({}), trapLoad({{{"Type", ""}}}, {}));
    ASSERT_EQ(findings.size(), 1u);
    EXPECT_EQ(findingText(findings[0], strings), "Error row 1!! [SNMP Read] Type must be selected");
}

// net-snmp's own tools are the peer that refuses a short pass phrase: the rule agrees with them on
// both sides of the limit, for authentication and for privacy.
TEST(PreflightRules, PassPhraseLimitMatchesNetSnmp) {
    // The shell's "command -v" succeeds only when snmpget is found, so the test is skipped where
    // net-snmp is absent.
    if (std::system("command -v snmpget >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "net-snmp's snmpget is missing";
    // The temporary directory holds the output captured from each run.
    uc::test::TempDir dir;
    // Seven and eight characters, one on each side of the limit, are each tried for authentication
    // and for privacy.
    for (const std::string phrase : {"1234567", "12345678"}) {
        for (const bool privacy : {false, true}) {
            // In the privacy run, the authentication phrase is the nine-character "authpass1", so
            // only the privacy phrase can be refused.
            const std::string options = privacy ? "-l authPriv -a SHA -A authpass1 -x AES -X " + phrase
                                                : "-l authNoPriv -a SHA -A " + phrase;
            // The same file is overwritten by each run through the shell redirect.
            const std::string out = (dir / "out.txt").string();
            // A 0.1 s timeout and no retries keep each run short; whether the request is answered
            // does not matter.
            const std::string command = "snmpget -v3 -u admin " + options +
                                        " -t 0.1 -r 0 127.0.0.1:9 1.3.6.1.2.1.1.5.0 >" + out + " 2>&1";
            (void)std::system(command.c_str());
            // net-snmp's refusal is recognised by "length requirements" anywhere in the combined
            // stdout and stderr.
            const bool netSnmpRefuses =
                uc::test::readFile(out).find("length requirements") != std::string::npos;

            // The lint side changes only the matching key of the clean project, whose other pass
            // phrase already has nine characters.
            const auto key = privacy ? "SNMP_VER3_PRIVACY" : "SNMP_VER3_AUTHORITY";
            const std::vector<Finding> findings =
                lintDocuments(parGenLoad({{key, phrase}}), trapLoad({}, {}));
            // A finding counts here only through hasErrors, so the short-phrase rule must be an
            // error for both sides to agree.
            EXPECT_EQ(hasErrors(findings), netSnmpRefuses) << key << " " << phrase;
        }
    }
}

} // namespace

/*
 * Checks Controllo_Dati, which validates ParGenFields and returns the entry and key of the first
 * failing check, or nothing when all checks pass. Each case starts from validFields() and applies
 * an Edit lambda, so it differs from a passing set only in the fields it touches. The tables pin
 * down the check order: PROFINET address, mask, gateway, port, input and output byte counts, then
 * the SNMP address, mask, gateway and privacy pass.
 */
#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include "core/comm/pargen_checks.hpp"
#include "core/comm/snmpv3_choices.hpp"

namespace {

using Edit = std::function<void(uc::comm::ParGenFields&)>;

struct CheckCase {
    const char* what;
    Edit edit;
    std::optional<int> expected; // entry of the first failing check; nothing when all pass
};

// Every case starts from the fallbacks with version 3, Auth Priv and both gateways ticked, which
// pass every check.
uc::comm::ParGenFields validFields() {
    // The fallbacks alone leave both gateways unticked and security at NoAuth NoPriv. Without
    // these three settings, the gateway and privacy checks would be skipped.
    uc::comm::ParGenFields f = uc::comm::parGenFallbackFields();
    f.CB_EN_GAT = true;
    f.CB_SNMP_En_Gat = true;
    f.CB_SNMP_Secure_Lev = uc::comm::Security_Auth_Priv;
    return f;
}

// Fifteen characters is the longest privacy pass accepted; one more fails with entry 1803.
const std::string Priv15 = "123456789012345";

TEST(Controllo_Dati, RunsTheChecksInOrderAndStopsAtTheFirstFailure) {
    // The rows show how a number is read. A leading blank and a 0x prefix are accepted; a trailing
    // blank, letters, a decimal point, a negative value or the empty text fail. Octets must be 0
    // to 255 and byte counts 1 to 1023. The port must be 34964, so 0x8894, which is 34964 in hex,
    // passes where 502 fails.
    const CheckCase cases[] = {
        {"all valid", [](auto&) {}, std::nullopt},
        {"IP1 256", [](auto& f) { f.E_IP[0] = "256"; }, 152},
        {"IP2 negative", [](auto& f) { f.E_IP[1] = "-1"; }, 153},
        {"IP3 letters", [](auto& f) { f.E_IP[2] = "a"; }, 154},
        {"IP4 empty", [](auto& f) { f.E_IP[3] = ""; }, 155},
        {"IP4 hex 0xFF", [](auto& f) { f.E_IP[3] = "0xFF"; }, std::nullopt},
        {"IP4 trailing blank", [](auto& f) { f.E_IP[3] = "5 "; }, 155},
        {"IP4 leading blank", [](auto& f) { f.E_IP[3] = " 5"; }, std::nullopt},
        {"SM1", [](auto& f) { f.E_SM[0] = "300"; }, 156},
        {"SM2", [](auto& f) { f.E_SM[1] = "1.5"; }, 157},
        {"SM3", [](auto& f) { f.E_SM[2] = "x"; }, 158},
        {"SM4", [](auto& f) { f.E_SM[3] = "$100"; }, 159},
        {"GAT1 ticked", [](auto& f) { f.E_GAT[0] = "g"; }, 160},
        {"GAT2 ticked", [](auto& f) { f.E_GAT[1] = "999"; }, 161},
        {"GAT3 ticked", [](auto& f) { f.E_GAT[2] = ""; }, 162},
        {"GAT4 256 ticked", [](auto& f) { f.E_GAT[3] = "256"; }, 163},
        {"GAT4 256 unticked",
         [](auto& f) {
             // With the gateway unticked, its octets are not checked, so even 256 passes.
             f.CB_EN_GAT = false;
             f.E_GAT[3] = "256";
         },
         std::nullopt},
        {"GAT letters unticked",
         [](auto& f) {
             f.CB_EN_GAT = false;
             f.E_GAT = {"a", "b", "c", "d"};
         },
         std::nullopt},
        {"port", [](auto& f) { f.E_PORT = "502"; }, 165},
        {"port as hex", [](auto& f) { f.E_PORT = "0x8894"; }, std::nullopt},
        {"byte IN 0", [](auto& f) { f.E_NB_IN_PROFINET = "0"; }, 922},
        {"byte IN 1024", [](auto& f) { f.E_NB_IN_PROFINET = "1024"; }, 922},
        {"byte IN 1023", [](auto& f) { f.E_NB_IN_PROFINET = "1023"; }, std::nullopt},
        {"byte OUT empty", [](auto& f) { f.E_NB_OUT_PROFINET = ""; }, 923},
        {"byte OUT 1", [](auto& f) { f.E_NB_OUT_PROFINET = "1"; }, std::nullopt},
        {"SNMP IP1", [](auto& f) { f.E_SNMP_IP[0] = "256"; }, 924},
        {"SNMP IP2", [](auto& f) { f.E_SNMP_IP[1] = "-0x1"; }, 925},
        {"SNMP IP3", [](auto& f) { f.E_SNMP_IP[2] = "3000000000"; }, 926},
        {"SNMP IP4", [](auto& f) { f.E_SNMP_IP[3] = "eleven"; }, 927},
        {"SNMP SM1", [](auto& f) { f.E_SNMP_SM[0] = "256"; }, 928},
        {"SNMP SM2", [](auto& f) { f.E_SNMP_SM[1] = "256"; }, 929},
        {"SNMP SM3", [](auto& f) { f.E_SNMP_SM[2] = "256"; }, 930},
        {"SNMP SM4", [](auto& f) { f.E_SNMP_SM[3] = "256"; }, 931},
        {"SNMP GAT1 ticked", [](auto& f) { f.E_SNMP_GAT[0] = "256"; }, 932},
        {"SNMP GAT2 ticked", [](auto& f) { f.E_SNMP_GAT[1] = "256"; }, 933},
        {"SNMP GAT3 ticked", [](auto& f) { f.E_SNMP_GAT[2] = "256"; }, 934},
        {"SNMP GAT4 ticked", [](auto& f) { f.E_SNMP_GAT[3] = "256"; }, 935},
        {"SNMP GAT unticked",
         [](auto& f) {
             f.CB_SNMP_En_Gat = false;
             f.E_SNMP_GAT[3] = "z";
         },
         std::nullopt},
        {"privacy 15 plus blanks", [](auto& f) { f.E_SNMP_Priv_Pass = "  " + Priv15 + "   "; }, std::nullopt},
        {"privacy 16", [](auto& f) { f.E_SNMP_Priv_Pass = Priv15 + "6"; }, 1803},
        {"privacy 15 code points in 30 bytes",
         [](auto& f) {
             // Thirty bytes in fifteen two-byte sequences pass, so the limit counts code points,
             // not bytes. The neighbouring rows show that outer blanks are trimmed before counting
             // while inner blanks count.
             f.E_SNMP_Priv_Pass.clear();
             for (int i = 0; i < 15; ++i)
                 f.E_SNMP_Priv_Pass += "\xC3\xA9";
         },
         std::nullopt},
        {"privacy inner blanks count", [](auto& f) { f.E_SNMP_Priv_Pass = "12345678 1234567"; }, 1803},
        {"privacy empty with Auth Priv", [](auto& f) { f.E_SNMP_Priv_Pass = ""; }, std::nullopt},
        {"privacy 20 with Auth NoPriv",
         [](auto& f) {
             // The privacy length is checked only with version 3 and Auth Priv, so Auth NoPriv or
             // version 2 lets 20 characters through.
             f.CB_SNMP_Secure_Lev = uc::comm::Security_Auth_NoPriv;
             f.E_SNMP_Priv_Pass = Priv15 + "67890";
         },
         std::nullopt},
        {"privacy 20 with version 2",
         [](auto& f) {
             f.CB_SNMP_Version = uc::comm::Snmp_Version_2;
             f.E_SNMP_Priv_Pass = Priv15 + "67890";
         },
         std::nullopt},
        {"unchecked texts may be anything",
         [](auto& f) {
             // These fields have no check at all, whatever their length or emptiness.
             f.E_Profinet_Name_Station = "";
             f.E_SNMP_Name_Of_Station = "UPPER and a very long name";
             f.E_SNMP_User = "";
             f.E_SNMP_Auth_Pass = "a pass phrase far longer than fifteen";
         },
         std::nullopt},
        {"first failure wins: PROFINET before SNMP",
         [](auto& f) {
             // Three failures at once: the PROFINET mask octet (159) is reported, not the later
             // byte count (923) or SNMP octet (924).
             f.E_SNMP_IP[0] = "x";
             f.E_NB_OUT_PROFINET = "0";
             f.E_SM[3] = "x";
         },
         159},
        {"first failure wins: address before privacy",
         [](auto& f) {
             // The SNMP mask (931) is checked before the privacy length (1803).
             f.E_SNMP_Priv_Pass = Priv15 + "6";
             f.E_SNMP_SM[3] = "x";
         },
         931},
    };
    for (const CheckCase& c : cases) {
        uc::comm::ParGenFields f = validFields();
        c.edit(f);
        const auto failure = uc::comm::Controllo_Dati(f);
        // Only the entry is compared here; the key is checked in the next test.
        EXPECT_EQ(failure ? std::optional<int>(failure->entry) : std::nullopt, c.expected) << c.what;
    }
}

// A failure names the key of its field: each octet its own, the single fields theirs.
TEST(Controllo_Dati, NamesTheKeyOfTheFieldThatFailed) {
    // Each expected value is a whole ParGenCheckFailure, so the entry and the key must both match.
    const struct {
        Edit edit;
        uc::comm::ParGenCheckFailure expected;
    } cases[] = {
        {[](auto& f) { f.E_IP[0] = "256"; }, {152, "PROFINET_IP1"}},
        {[](auto& f) { f.E_GAT[3] = "x"; }, {163, "PROFINET_GAT4"}},
        {[](auto& f) { f.E_PORT = "502"; }, {165, "PROFINET_PORT"}},
        {[](auto& f) { f.E_NB_OUT_PROFINET = "0"; }, {923, "PROFINET_NB_OUT"}},
        {[](auto& f) { f.E_SNMP_SM[2] = "x"; }, {930, "SNMP_SM3"}},
        {[](auto& f) { f.E_SNMP_Priv_Pass = Priv15 + "6"; }, {1803, "SNMP_VER3_PRIVACY"}},
    };
    for (const auto& c : cases) {
        uc::comm::ParGenFields f = validFields();
        c.edit(f);
        EXPECT_EQ(uc::comm::Controllo_Dati(f), c.expected) << c.expected.key;
    }
}

} // namespace

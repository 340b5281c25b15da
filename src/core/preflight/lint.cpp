/*
 * Turns a project's two documents into findings. lintDocuments first reads ParGen.xml: the
 * communication check, station-name rules, the PROFINET and SNMP network sides, and the SNMP
 * agent's versions and security. It then runs the access editor's check on SNMP_Trap.xml and the
 * per-row rules over the compiled records and their data map. The SNMP side and enabled versions
 * found in the ParGen part feed the row rules (trap destinations, default communities), so that
 * part must run first. Every finding takes its text from its rule's entry.
 */
#include "core/preflight/lint.hpp"

#include <algorithm>
#include <array>
#include <map>
#include <type_traits>

#include "core/app/workspace_paths.hpp"
#include "core/comm/pargen_checks.hpp"
#include "core/comm/pargen_fields.hpp"
#include "core/comm/pargen_keys.hpp"
#include "core/comm/snmpv3_choices.hpp"
#include "core/generators/mib_writer.hpp"
#include "core/platform/ipv4.hpp"
#include "core/platform/number.hpp"
#include "core/platform/text.hpp"
#include "core/preflight/station_name.hpp"
#include "core/snmp/ip_address.hpp"
#include "core/snmp/trap_check.hpp"
#include "core/snmp/trap_table.hpp"

namespace uc::preflight {

namespace fs = std::filesystem;

namespace {

// Letter case aside, the same ASCII text (without copying either).
bool sameIgnoringCase(std::string_view a, std::string_view b) {
    // Only A to Z are folded, so bytes outside ASCII must match exactly.
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [&](char x, char y) { return lower(x) == lower(y); });
}

using Findings = std::vector<Finding>;

void add(Findings& out, RuleId id, Document document, Table table, int row, std::string field,
         std::string detail = {}) {
    // The finding's text is always the rule table's entry for `id`; `detail` carries the offending
    // value.
    out.push_back({id, document, table, row, std::move(field), rule(id).entry, std::move(detail)});
}

void addParGen(Findings& out, RuleId id, std::string field, std::string detail = {}) {
    // ParGen findings name no table and use row 0.
    add(out, id, Document::ParGen, Table::None, 0, std::move(field), std::move(detail));
}

// ---- Network sides ----

platform::Ipv4Octets toOctets(uint32_t n) {
    // The most significant byte comes first: 0xC0A80001 gives 192.168.0.1.
    return {static_cast<uint8_t>(n >> 24), static_cast<uint8_t>(n >> 16), static_cast<uint8_t>(n >> 8),
            static_cast<uint8_t>(n)};
}

std::string addressText(uint32_t n) {
    return platform::formatIpv4(toOctets(n));
}

// Four octet texts as a number; nothing when one is not a number from 0 to 255 (the window's check
// reports that one).
std::optional<uint32_t> octetsValue(const std::array<std::string, 4>& texts) {
    // Octets are shifted in from the left: "10", "0", "0", "1" make 0x0A000001. Empty or
    // non-numeric text reads as -1 and gives nothing.
    uint32_t value = 0;
    for (const std::string& t : texts) {
        const int32_t n = platform::strToIntDef(t, -1);
        if (n < 0 || n > 255)
            return std::nullopt;
        value = value << 8 | static_cast<uint32_t>(n);
    }
    return value;
}

// One network interface's settings as numbers. `prefix` builds the ParGen key names that findings
// report.
struct Side {
    const char* prefix; // "PROFINET_" or "SNMP_"
    uint32_t address = 0;
    uint32_t mask = 0;
    std::optional<uint32_t> gateway; // when used
    bool maskContiguous = false;

    // The host part has room for a network's and a broadcast address (at least 2 bits).
    bool hasHostRange() const { return maskContiguous && (~mask) >= 3; }
    // Compares only the network parts under the mask.
    bool inSubnet(uint32_t a) const { return (a & mask) == (address & mask); }
    std::string field(const char* what) const { return std::string(prefix) + what; }
};

bool contiguous(uint32_t mask) {
    const uint32_t hosts = ~mask;
    return (hosts & (hosts + 1)) == 0;
}

std::optional<Side> sideOf(const char* prefix, const std::array<std::string, 4>& ip,
                           const std::array<std::string, 4>& mask, const std::array<std::string, 4>& gateway,
                           bool gatewayUsed) {
    const auto a = octetsValue(ip);
    const auto m = octetsValue(mask);
    // An unused gateway reads as 0 only to pass the test below; the Side then stores no gateway.
    const auto g = gatewayUsed ? octetsValue(gateway) : std::optional<uint32_t>(0);
    if (!a || !m || !g)
        return std::nullopt;
    Side side{prefix, *a, *m, gatewayUsed ? g : std::nullopt, contiguous(*m)};
    return side;
}

// The rule an address breaks by its block alone (0.x.x.x, loopback, multicast, reserved), if any.
std::optional<RuleId> blockFault(uint32_t address) {
    // Only the first octet decides.
    const uint32_t first = address >> 24;
    if (first == 0)
        return RuleId::NetAddressZero;
    if (first == 127)
        return RuleId::NetAddressLoopback;
    if (first >= 224 && first <= 239)
        return RuleId::NetAddressMulticast;
    if (first >= 240)
        return RuleId::NetAddressReserved;
    return std::nullopt;
}

void checkSide(const Side& side, Findings& out) {
    if (!side.maskContiguous)
        addParGen(out, RuleId::NetMask, side.field("SM"), addressText(side.mask));
    if (const auto fault = blockFault(side.address)) {
        addParGen(out, *fault, side.field("IP"), addressText(side.address));
    } else if (side.hasHostRange()) {
        const uint32_t host = side.address & ~side.mask;
        if (host == 0)
            addParGen(out, RuleId::NetAddressNetwork, side.field("IP"), addressText(side.address));
        if (host == ~side.mask)
            addParGen(out, RuleId::NetAddressBroadcast, side.field("IP"), addressText(side.address));
    }
    if (side.gateway) {
        if (*side.gateway == side.address)
            addParGen(out, RuleId::NetGatewaySelf, side.field("GAT"), addressText(*side.gateway));
        else if (side.maskContiguous && !side.inSubnet(*side.gateway))
            addParGen(out, RuleId::NetGatewaySubnet, side.field("GAT"), addressText(*side.gateway));
    }
}

// ---- The SNMP agent ----

struct Versions {
    bool v1 = false, v2 = false, v3 = false;
};

Versions versionsOf(const comm::ParGenDocument& doc) {
    // The image enables every version whose flag reads "1".
    const auto flag = [&doc](const char* key) { return platform::isFlagSet(doc.get(key).value_or("")); };
    return {flag("SNMP_VERSION1"), flag("SNMP_VERSION2"), flag("SNMP_VERSION3")};
}

constexpr size_t Min_Pass_Phrase = 8; // RFC 3414, and net-snmp refuses anything shorter

// With no version enabled only that is reported; the remaining rules apply only when v3 is on.
// NoAuth ends the checks, since passwords and modes are then unused. Lengths count code points,
// not bytes. Privacy rules apply only at level Auth_Priv. Privacy mode 1 counts as AES, and only
// with it does the hex-key flag waive the length rule.
void checkSnmp(const comm::ParGenDocument& doc, const comm::ParGenFields& f, const Versions& v,
               Findings& out) {
    if (!v.v1 && !v.v2 && !v.v3)
        addParGen(out, RuleId::SnmpNoVersion, "SNMP_VERSION");
    if (!v.v3)
        return;
    if (platform::trimControl(f.E_SNMP_User).empty())
        addParGen(out, RuleId::SnmpV3User, "SNMP_VER3_USER");
    const int level = f.CB_SNMP_Secure_Lev;
    if (level == comm::Security_NoAuth_NoPriv) {
        addParGen(out, RuleId::SnmpV3NoAuth, "SNMP_VER3_SECURITY_LEVEL");
        return;
    }
    if (platform::codePointCount(f.E_SNMP_Auth_Pass) < Min_Pass_Phrase)
        addParGen(out, RuleId::SnmpV3AuthShort, "SNMP_VER3_AUTHORITY");
    if (f.CB_SNMP_Auth_Mode == 0)
        addParGen(out, RuleId::SnmpV3Md5, "SNMP_VER3_AUTHORITY_MODE");
    if (level != comm::Security_Auth_Priv)
        return;
    const bool aes = f.CB_SNMP_Priv_Mode == 1;
    const bool hexKey = aes && platform::isFlagSet(doc.get(comm::ParGen_Privacy_Hex_Key).value_or(""));
    if (!hexKey && platform::codePointCount(f.E_SNMP_Priv_Pass) < Min_Pass_Phrase)
        addParGen(out, RuleId::SnmpV3PrivShort, "SNMP_VER3_PRIVACY");
    if (!aes)
        addParGen(out, RuleId::SnmpV3Des, "SNMP_VER3_PRIVACY_MODE");
}

// ---- Access rows ----

struct RowContext {
    Table table;
    const TableMap* map;
    // Filled by checkRows from the map, both ways, sorted by the other row.
    std::map<int, std::vector<std::pair<int, BitRange>>> overlaps; // row -> (other row, shared bits)
    std::optional<Side> snmp;
    bool communitiesUsed = false; // version 1 or 2c is enabled
};

// Column: ReadColumn or WriteColumn, the columns of the row's table.
template <typename Column> std::string attrOf(const AccessRow& row, Column column) {
    // A row without attrs, or without that attribute, reads as empty text.
    const std::string* value = row.attrs ? row.attrs->find(column) : nullptr;
    return value ? *value : std::string();
}

template <typename Column> std::string nameOf(Column column) {
    return std::string(snmp::attributeOf(column));
}

// A Position or Bit of the document that its 16-bit field cannot hold (the image would keep only
// the low 16 bits of it).
template <typename Column> std::optional<std::string> unstorable(const AccessRow& row) {
    // Non-numeric text reads as 0 and passes. A Position of 70000 gives "Position = 70000".
    for (const Column column : {Column::Position, Column::Bit}) {
        const int32_t n = platform::strToIntDef(attrOf(row, column), 0);
        if (n < 0 || n > 0xFFFF)
            return nameOf(column) + " = " + std::to_string(n);
    }
    return std::nullopt;
}

void checkTrapDestination(const AccessRow& row, const RowContext& c, Findings& out) {
    // Only records that send on change or on a timer have a destination to check.
    if (!(row.record.flags & (image::Record_On_Change | image::Record_On_Timer)))
        return;
    const std::string text = attrOf(row, snmp::ReadColumn::IP_Address);
    const snmp::IpParse ip = snmp::parseIpAddress(text);
    // Besides a valid address outside the special blocks, the destination must not be the agent's
    // own address. It must also not be the network or broadcast address of the agent's subnet.
    bool usable = ip.valid && !blockFault(ip.value);
    if (usable && c.snmp) {
        if (ip.value == c.snmp->address)
            usable = false;
        if (c.snmp->hasHostRange() && c.snmp->inSubnet(ip.value)) {
            const uint32_t host = ip.value & ~c.snmp->mask;
            if (host == 0 || host == ~c.snmp->mask)
                usable = false;
        }
    }
    if (!usable) {
        add(out, RuleId::RowTrapDestination, Document::SnmpTrap, c.table, row.row,
            nameOf(snmp::ReadColumn::IP_Address), text);
        return;
    }
    // A usable destination outside the agent's subnet with no gateway set is reported as
    // unroutable. This needs a contiguous mask, because inSubnet is otherwise meaningless.
    if (c.snmp && c.snmp->maskContiguous && !c.snmp->gateway && !c.snmp->inSubnet(ip.value))
        add(out, RuleId::RowTrapRoute, Document::SnmpTrap, c.table, row.row,
            nameOf(snmp::ReadColumn::IP_Address), text);
}

template <typename Column> void checkRow(const AccessRow& row, const RowContext& c, Findings& out) {
    const auto addRow = [&](RuleId id, Column field, std::string detail) {
        add(out, id, Document::SnmpTrap, c.table, row.row, nameOf(field), std::move(detail));
    };
    const std::optional<BitRange> bits = recordBits(row.record);

    // The detail lists every other row and the shared bits, for example "5: 2.0-2.3; 7: 3.0-3.7".
    if (const auto it = c.overlaps.find(row.row); it != c.overlaps.end()) {
        std::string detail;
        for (const auto& [other, shared] : it->second)
            detail += (detail.empty() ? "" : "; ") + std::to_string(other) + ": " + rangeName(shared);
        addRow(c.table == Table::Write ? RuleId::RowOverlapWrite : RuleId::RowOverlapRead, Column::Position,
               detail);
    }

    // At most one placement finding per row. Unstorable values come first because the compiled
    // record holds only their low 16 bits. Next comes the 1024-byte array, then the area. With an
    // area of 4 bytes, bits 24-39 give "3.0-4.7 (PROFINET_NB_OUT = 4)".
    if (const auto wrapped = unstorable<Column>(row)) {
        addRow(RuleId::RowOutsideArray, Column::Position, *wrapped);
    } else if (bits && bits->last >= Data_Array_Bits) {
        addRow(RuleId::RowOutsideArray, Column::Position, rangeName(*bits));
    } else if (bits && c.map->areaBytes && bits->last >= *c.map->areaBytes * 8) {
        const char* key = c.table == Table::Read ? "PROFINET_NB_OUT" : "PROFINET_NB_IN";
        addRow(RuleId::RowOutsideArea, Column::Position,
               rangeName(*bits) + " (" + key + " = " + std::to_string(*c.map->areaBytes) + ")");
    }

    if ((row.record.flags & image::Record_Integer) && row.record.sizeBits > 32)
        addRow(RuleId::RowIntegerWide, Column::NumBits, std::to_string(row.record.sizeBits));

    // Only read-table rows carry a trap destination.
    if constexpr (std::is_same_v<Column, snmp::ReadColumn>)
        checkTrapDestination(row, c, out);

    const std::string description = attrOf(row, Column::Description);
    if (generators::isMibKeyword(description))
        addRow(RuleId::RowSmiKeyword, Column::Description, description);

    // Communities matter only when version 1 or 2c is enabled.
    if (c.communitiesUsed) {
        const std::string community = attrOf(row, Column::Community_Name);
        if (sameIgnoringCase(community, "public") || sameIgnoringCase(community, "private"))
            addRow(RuleId::SnmpDefaultCommunity, Column::Community_Name, community);
    }
}

template <typename Column>
void checkRows(const std::vector<AccessRow>& rows, const TableMap& map, const std::optional<Side>& snmp,
               bool communitiesUsed, Findings& out) {
    const Table table = std::is_same_v<Column, snmp::ReadColumn> ? Table::Read : Table::Write;
    RowContext c{table, &map, {}, snmp, communitiesUsed};
    for (const MapOverlap& o : map.overlaps) {
        c.overlaps[o.rowA].emplace_back(o.rowB, o.bits);
        c.overlaps[o.rowB].emplace_back(o.rowA, o.bits);
    }
    for (auto& [row, others] : c.overlaps)
        std::sort(others.begin(), others.end(),
                  [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const AccessRow& row : rows)
        checkRow<Column>(row, c, out);
}

} // namespace

// A ParGen load error stops here, so the trap document is not loaded.
ProjectLoad loadProject(const fs::path& projectDir) {
    ProjectLoad load;
    std::error_code ec;
    if (!fs::is_directory(projectDir, ec)) {
        load.error = projectDir.string() + ": no such project folder";
        return load;
    }
    load.parGen = comm::loadParGen(app::parGenFile(projectDir));
    if (load.parGen.error) {
        load.error = load.parGen.error;
        return load;
    }
    load.trap = snmp::loadSnmpTrap(app::snmpTrapFile(projectDir));
    if (load.trap.error)
        load.error = load.trap.error;
    return load;
}

std::vector<Finding> lintDocuments(const comm::ParGenLoad& parGen, const snmp::TrapLoad& trap) {
    Findings out;
    const bool parGenRead = !parGen.error && parGen.doc.exists;
    std::optional<Side> snmpSide;
    Versions versions;

    // A missing ParGen.xml is a finding; a load error is not reported here.
    if (!parGen.error && !parGen.doc.exists)
        addParGen(out, RuleId::ParGenMissing, "");
    if (parGenRead) {
        const comm::ParGenDocument& doc = parGen.doc;
        const comm::ParGenFields f = comm::parGenFieldsFrom(doc);
        // The check's first failure becomes one CheckComm finding naming its key.
        if (const std::optional<comm::ParGenCheckFailure> failure = comm::Controllo_Dati(f))
            out.push_back({RuleId::CheckComm,
                           Document::ParGen,
                           Table::None,
                           0,
                           std::string(failure->key),
                           failure->entry,
                           {}});

        const std::string& name = f.E_Profinet_Name_Station;
        const std::vector<RuleId> nameFaults = stationNameFaults(name);
        // The suggestion is computed once and left out for an empty name, which has nothing to
        // suggest from.
        const std::string suggestion =
            nameFaults.empty() || nameFaults.front() == RuleId::NameEmpty ? "" : suggestStationName(name);
        for (const RuleId id : nameFaults)
            addParGen(out, id, "PROFINET_NAME_STA", id == RuleId::NameEmpty ? "" : suggestion);

        // Only the SNMP side is kept, for the trap-destination rules. A side with an unreadable
        // octet is skipped.
        if (const auto side = sideOf("PROFINET_", f.E_IP, f.E_SM, f.E_GAT, f.CB_EN_GAT))
            checkSide(*side, out);
        snmpSide = sideOf("SNMP_", f.E_SNMP_IP, f.E_SNMP_SM, f.E_SNMP_GAT, f.CB_SNMP_En_Gat);
        if (snmpSide)
            checkSide(*snmpSide, out);

        versions = versionsOf(doc);
        checkSnmp(doc, f, versions, out);
    }

    // A trap load error ends the checks; a missing trap document still reaches the row rules,
    // which then find no rows.
    if (trap.error)
        return out;
    if (trap.doc.exists) {
        // The editor's check runs on tables rebuilt from the document. A failure that names a cell
        // also names its table and its column attribute.
        const snmp::TrapEditorLoad editor = snmp::trapTablesFromDocument(trap.doc);
        if (const std::optional<snmp::TrapCheckFailure> failure =
                snmp::Controllo_dati(editor.read, editor.write)) {
            Finding finding{
                RuleId::CheckAccess, Document::SnmpTrap, Table::None, failure->row, "", failure->entry, {}};
            if (const std::optional<snmp::TrapCell>& cell = failure->cell) {
                finding.table = cell->table == snmp::TrapKind::Read ? Table::Read : Table::Write;
                finding.field = std::string(snmp::trapTableFacts(cell->table).columns[cell->cell].attribute);
            }
            out.push_back(std::move(finding));
        }
    }
    const AccessRows rows = accessRows(trap);
    // Without a readable ParGen the areas come from the fallback values.
    const DataMap map = dataMap(parGenRead ? parGen.doc : comm::ParGenDocument{}, rows);
    const bool communitiesUsed = versions.v1 || versions.v2;
    checkRows<snmp::ReadColumn>(rows.read, map.read, snmpSide, communitiesUsed, out);
    checkRows<snmp::WriteColumn>(rows.write, map.write, snmpSide, communitiesUsed, out);
    return out;
}

// Only findings of Error severity count.
bool hasErrors(const std::vector<Finding>& findings) {
    return std::any_of(findings.begin(), findings.end(),
                       [](const Finding& f) { return f.severity() == Severity::Error; });
}

} // namespace uc::preflight

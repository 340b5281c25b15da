/*
 * Derives the OIDs of the MIB module from the maker's enterprise number and lists each object with
 * its kind, table and number, in the same tree that mibLines writes as text. This lets the
 * programs that serve or query the module agree with the generated file. oidText and parseOid
 * convert between an Oid and dotted text.
 */
#include "core/generators/mib_objects.hpp"

#include <charconv>

#include "core/app/constants.hpp"

namespace uc::generators {

namespace {

// The Oid arrives by value, so the caller's prefix stays unchanged; with(data, {4, 2}) gives the
// data arcs followed by 4 and 2.
Oid with(Oid oid, std::initializer_list<uint32_t> tail) {
    oid.insert(oid.end(), tail);
    return oid;
}

} // namespace

Oid mibEnterpriseOid() {
    return {1, 3, 6, 1, 4, 1, app::Maker_Enterprise_Number};
}
Oid mibIdentityOid() {
    return with(mibEnterpriseOid(), {2});
}
Oid mibDataOid() {
    return with(mibEnterpriseOid(), {1, 1, 1}); // korvan.gateway.application.data
}
Oid mibTrapOid(size_t n) {
    return with(mibEnterpriseOid(), {1, 1, 2, 1, static_cast<uint32_t>(n)}); // application.traps.trapsval.n
}

std::string oidText(const Oid& oid) {
    std::string text;
    for (const uint32_t arc : oid) {
        if (!text.empty())
            text += '.';
        text += std::to_string(arc);
    }
    return text;
}

std::optional<Oid> parseOid(std::string_view text) {
    if (!text.empty() && text.front() == '.')
        text.remove_prefix(1);
    Oid oid;
    while (!text.empty()) {
        uint32_t arc = 0;
        // Unsigned from_chars rejects a sign or an empty arc, and it reports out of range for an
        // arc beyond 32 bits, so "1..3", "-1.3" and "1.99999999999" all give nullopt.
        const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), arc);
        if (ec != std::errc() || end == text.data())
            return std::nullopt;
        oid.push_back(arc);
        text.remove_prefix(static_cast<size_t>(end - text.data()));
        if (!text.empty()) {
            // A trailing dot leaves only "." here, so "1.3." is refused instead of ending quietly
            // after 3.
            if (text.front() != '.' || text.size() == 1)
                return std::nullopt;
            text.remove_prefix(1);
        }
    }
    if (oid.size() < 2 || oid.size() > 128)
        return std::nullopt;
    return oid;
}

std::vector<MibObject> mibObjects(const MibRows& rows) {
    const Oid data = mibDataOid();
    std::vector<MibObject> objects = {
        {"hellostring", with(data, {1}), MibObjectKind::HelloString, MibTable::Read, 0, false},
        {"countin", with(data, {2}), MibObjectKind::CountIn, MibTable::Read, 0, true},
        {"countout", with(data, {3}), MibObjectKind::CountOut, MibTable::Write, 0, true},
    };
    // For each table, the eight blocks come at data.arc.1 to data.arc.8, then one record per
    // enabled row at data.arc.9.n, where n counts enabled rows only.
    const auto branch = [&](MibTable table, uint32_t arc, const char* name, const std::vector<MibRow>& list) {
        for (uint32_t k = 1; k <= Mib_Blocks; ++k)
            objects.push_back({std::string(name) + "blk" + std::to_string(k), with(data, {arc, k}),
                               MibObjectKind::Block, table, k, false});
        for (size_t n = 1; n <= list.size(); ++n)
            objects.push_back({mibDescriptor(table, list[n - 1], n),
                               with(data, {arc, 9, static_cast<uint32_t>(n)}), MibObjectKind::Record, table,
                               n, list[n - 1].isInt});
    };
    branch(MibTable::Read, 4, "bufferin", rows.read);
    branch(MibTable::Write, 5, "bufferout", rows.write);
    return objects;
}

} // namespace uc::generators

#include "core/preflight/editor_input.hpp"

#include "core/platform/text.hpp"

namespace uc::preflight {

namespace {

std::vector<snmp::TrapRowAttrs> rowsOf(const snmp::TrapTable& table) {
    const snmp::TrapTableFacts& facts = snmp::trapTableFacts(table.kind);
    std::vector<snmp::TrapRowAttrs> rows;
    rows.reserve(table.rows.size());
    for (const snmp::TrapRow& cells : table.rows) {
        snmp::TrapRowAttrs row;
        // A row without a community name is not written (the OK check refuses one followed by
        // filled rows): it stays in the list, disabled, so that the rows keep their numbers.
        if (cells.size() <= facts.community || platform::trimControl(cells[facts.community]).empty()) {
            row.attrs.emplace_back("Enable", "N");
            rows.push_back(std::move(row));
            continue;
        }
        row.attrs.reserve(facts.columns.size());
        for (size_t c = 0; c < facts.columns.size() && c < cells.size(); ++c)
            row.attrs.emplace_back(std::string(facts.columns[c].attribute), cells[c]);
        rows.push_back(std::move(row));
    }
    return rows;
}

} // namespace

snmp::TrapLoad trapLoadOf(const snmp::TrapTable& read, const snmp::TrapTable& write) {
    snmp::TrapLoad load;
    load.doc.exists = true;
    load.doc.read = rowsOf(read);
    load.doc.write = rowsOf(write);
    return load;
}

comm::ParGenLoad parGenLoadOf(const comm::ParGenFields& fields) {
    comm::ParGenLoad load;
    load.doc.exists = true;
    for (auto& [key, value] : comm::parGenValues(fields))
        load.doc.keys.emplace(key, std::move(value));
    return load;
}

int attributeColumn(snmp::TrapKind kind, std::string_view name) {
    const auto& columns = snmp::trapTableFacts(kind).columns;
    for (size_t i = 0; i < columns.size(); ++i)
        if (name == columns[i].attribute)
            return static_cast<int>(i) + 1;
    return 0;
}

} // namespace uc::preflight

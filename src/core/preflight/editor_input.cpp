#include "core/preflight/editor_input.hpp"

#include "core/platform/text.hpp"

namespace uc::preflight {

namespace {

std::vector<TrapRowAttrs> rowsOf(const TrapTable& table) {
    const TrapTableFacts& facts = trapTableFacts(table.kind);
    std::vector<TrapRowAttrs> rows;
    rows.reserve(table.rows.size());
    for (const TrapRow& cells : table.rows) {
        TrapRowAttrs row;
        // A row without a community name is not written (the OK check refuses one followed by
        // filled rows): it stays in the list, disabled, so that the rows keep their numbers.
        if (cells.size() <= facts.community || trimControl(cells[facts.community]).empty()) {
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

TrapLoad trapLoadOf(const TrapTable& read, const TrapTable& write) {
    TrapLoad load;
    load.doc.exists = true;
    load.doc.read = rowsOf(read);
    load.doc.write = rowsOf(write);
    return load;
}

ParGenLoad parGenLoadOf(const ParGenFields& fields) {
    ParGenLoad load;
    load.doc.exists = true;
    for (auto& [key, value] : parGenValues(fields))
        load.doc.keys.emplace(key, std::move(value));
    return load;
}

int attributeColumn(TrapKind kind, std::string_view name) {
    const auto& columns = trapTableFacts(kind).columns;
    for (size_t i = 0; i < columns.size(); ++i)
        if (name == columns[i].attribute)
            return static_cast<int>(i) + 1;
    return 0;
}

} // namespace uc::preflight

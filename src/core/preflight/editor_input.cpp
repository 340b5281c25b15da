#include "core/preflight/editor_input.hpp"

#include "core/platform/text.hpp"

namespace uc::preflight {

namespace {

std::vector<TrapRowAttrs> rowsOf(const TrapTable& table) {
    const auto names = trapAttributeNames(table.kind);
    std::vector<TrapRowAttrs> rows;
    rows.reserve(table.rows.size());
    for (const TrapRow& cells : table.rows) {
        TrapRowAttrs row;
        // A row without a community name is not written (the OK check refuses one followed by
        // filled rows): it stays in the list, disabled, so that the rows keep their numbers.
        if (cells.size() <= trap_read::Community_Name ||
            trimControl(cells[trap_read::Community_Name]).empty()) {
            row.attrs.emplace_back("Enable", "N");
            rows.push_back(std::move(row));
            continue;
        }
        row.attrs.reserve(names.size());
        for (size_t c = 0; c < names.size() && c < cells.size(); ++c)
            row.attrs.emplace_back(names[c], cells[c]);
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
    const auto names = trapAttributeNames(kind);
    for (size_t i = 0; i < names.size(); ++i)
        if (name == names[i])
            return static_cast<int>(i) + 1;
    return 0;
}

} // namespace uc::preflight

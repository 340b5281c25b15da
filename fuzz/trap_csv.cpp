// Any bytes as a CSV file of either access table. The reader gives rows or problems, never both;
// every cell of a row it gave already fits its column; and once those rows are in a table, the
// table's export reads back as the same table.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "core/snmp/trap_csv.hpp"

namespace {

void check(bool condition) {
    if (!condition)
        std::abort();
}

void readBack(uc::snmp::TrapKind kind, std::string_view bytes) {
    namespace snmp = uc::snmp;
    const snmp::TrapCsvRead read = snmp::readTrapCsv(kind, bytes);
    if (!read.ok()) {
        check(read.rows.empty() && read.lines.empty());
        for (const snmp::CsvProblem& p : read.problems)
            check(p.line >= 1 && p.column >= 0 && p.entry != 0);
        return;
    }
    check(read.rows.size() == read.lines.size());
    for (const snmp::TrapRow& row : read.rows) {
        check(row.size() == snmp::trapCellCount(kind));
        for (size_t c = 0; c < row.size(); ++c) {
            std::string again = row[c];
            check(snmp::fitTrapCell(kind, c, again) == snmp::CellFit::Fits && again == row[c]);
        }
    }
    snmp::TrapTable table = snmp::blankTrapTable(kind);
    if (snmp::applyTrapRows(table, read.rows, snmp::ImportMode::Replace, read.lines))
        return; // more rows than the table holds
    const snmp::TrapCsvRead back = snmp::readTrapCsv(kind, snmp::writeTrapCsv(table));
    check(back.ok());
    snmp::TrapTable again = snmp::blankTrapTable(kind);
    check(!snmp::applyTrapRows(again, back.rows, snmp::ImportMode::Replace, back.lines));
    check(again.rows == table.rows);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    readBack(uc::snmp::TrapKind::Read, bytes);
    readBack(uc::snmp::TrapKind::Write, bytes);
    const uc::snmp::DelimitedParse tabs = uc::snmp::parseDelimited(bytes, '\t');
    check(!tabs.error || tabs.records.empty());
    return 0;
}

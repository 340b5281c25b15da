/*
 * Fills a block of rows from its first row. fillTrapDown copies the chosen cells unchanged.
 * fillTrapSeries copies them too, but counts on a trailing number in the description and lays
 * Position and Bit out after the row above, counted in bits. The small cell helpers pick the Read
 * or the Write column index for the table's kind. Both fills index rows first to last directly, so
 * those must lie inside table.rows.
 */
#include "core/snmp/trap_fill.hpp"

#include <algorithm>

#include "core/platform/number.hpp"
#include "core/snmp/snmp_trap_document.hpp"

namespace uc::snmp {

namespace {

bool named(const std::vector<size_t>& cells, size_t cell) {
    return std::find(cells.begin(), cells.end(), cell) != cells.end();
}

size_t positionCell(TrapKind kind) {
    return kind == TrapKind::Read ? cellOf(ReadColumn::Position) : cellOf(WriteColumn::Position);
}
size_t bitCell(TrapKind kind) {
    return kind == TrapKind::Read ? cellOf(ReadColumn::Bit) : cellOf(WriteColumn::Bit);
}
size_t numBitsCell(TrapKind kind) {
    return kind == TrapKind::Read ? cellOf(ReadColumn::NumBits) : cellOf(WriteColumn::NumBits);
}
size_t typeCell(TrapKind kind) {
    return kind == TrapKind::Read ? cellOf(ReadColumn::Type) : cellOf(WriteColumn::Type);
}

} // namespace

void fillTrapDown(TrapTable& table, int first, int last, const std::vector<size_t>& cells) {
    for (int r = first + 1; r <= last; ++r)
        for (const size_t c : cells)
            table.rows[static_cast<size_t>(r)][c] = table.rows[static_cast<size_t>(first)][c];
}

std::string countOn(std::string_view text, int step) {
    size_t digits = text.size();
    // Walks back over the trailing ASCII digits, so that digits marks where the number starts.
    while (digits > 0 && text[digits - 1] >= '0' && text[digits - 1] <= '9')
        --digits;
    const std::string_view number = text.substr(digits);
    // With no trailing number, or one longer than 9 digits, the text is returned as it is; the
    // limit keeps stol and the sum inside a long.
    if (number.empty() || number.size() > 9)
        return std::string(text);
    const std::string next = std::to_string(std::stol(std::string(number)) + step);
    // Zeros are added only when the new number is shorter than the old: "t007" and 1 give "8",
    // padded to "008". "t09" and 1 give "10", which needs no padding.
    const std::string padding(number.size() > next.size() ? number.size() - next.size() : 0, '0');
    return std::string(text.substr(0, digits)) + padding + next;
}

void fillTrapSeries(TrapTable& table, int first, int last, const std::vector<size_t>& cells,
                    int positionCount) {
    const TrapTableFacts& facts = trapTableFacts(table.kind);
    const size_t position = positionCell(table.kind);
    const size_t bit = bitCell(table.kind);
    // Naming either Position or Bit fills both of them.
    const bool positions = named(cells, position) || named(cells, bit);
    for (int r = first + 1; r <= last; ++r) {
        TrapRow& row = table.rows[static_cast<size_t>(r)];
        // The seed is always row first, but above is the row filled on the previous pass, so
        // positions chain down the block.
        const TrapRow& seed = table.rows[static_cast<size_t>(first)];
        const TrapRow& above = table.rows[static_cast<size_t>(r - 1)];
        for (const size_t c : cells) {
            if (c == position || c == bit)
                continue;
            // The step is r - first, so a seed of "temp1" gives "temp2", "temp3"... in the
            // following rows.
            row[c] = c == facts.description ? countOn(seed[c], r - first) : seed[c];
        }
        if (!positions)
            continue;
        const int32_t abovePosition = platform::strToIntDef(above[position], -1);
        const int32_t aboveBit = platform::strToIntDef(above[bit], 0);
        // A negative or non-numeric NumBits counts as 0.
        const int32_t aboveLength = std::max(platform::strToIntDef(above[numBitsCell(table.kind)], 0), 0);
        // When the row above has no usable position, only Position is cleared; Bit keeps whatever
        // this row held.
        if (abovePosition < 0) {
            row[position].clear();
            continue;
        }
        // Start in bits. For example, Position 10, Bit 3 and an Int of 4 bits give 80 + 3 + 4 =
        // 87, which is Position 10, Bit 7.
        int64_t start =
            int64_t{abovePosition} * 8 + std::clamp(aboveBit, 0, 7) +
            (isIntType(above[typeCell(table.kind)]) ? int64_t{aboveLength} : int64_t{aboveLength} * 8);
        // This row's Type is read after the copy loop, so a copied Type counts. A non-Int row
        // rounds up to a whole byte: 87 becomes 88, which is Position 11, Bit 0.
        if (!isIntType(row[typeCell(table.kind)]))
            start = (start + 7) / 8 * 8;
        // Past the data area both cells are cleared, not wrapped.
        if (start / 8 >= positionCount) {
            row[position].clear();
            row[bit].clear();
            continue;
        }
        row[position] = std::to_string(start / 8);
        row[bit] = std::to_string(start % 8);
    }
}

} // namespace uc::snmp

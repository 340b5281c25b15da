/*
 * Maps, for each access table, which bits of the data array the compiled records cover. accessRows
 * compiles the trap document and pairs each enabled row with its record exactly as the image
 * stores it. tableMap then sorts the covered ranges to find overlapping row pairs and the gaps
 * left inside the area. dataMap ties both tables to the area sizes of the ParGen document. The
 * rows point into the trap document, so it must outlive every AccessRows built from it.
 */
#include "core/preflight/data_area.hpp"

#include <algorithm>

#include "core/comm/pargen_keys.hpp"
#include "core/image/image_compiler.hpp"
#include "core/image/record_value.hpp"
#include "core/platform/number.hpp"
#include "core/platform/text.hpp"

namespace uc::preflight {

// The last bit is first + size - 1: a record from bit 17 of 4 bits covers 17 to 20. A size of 0
// has no last bit, so it gives nothing.
std::optional<BitRange> recordBits(const image::AccessRecord& record) {
    const image::RecordBits bits = image::recordBitsOf(record);
    if (bits.size == 0)
        return std::nullopt;
    return BitRange{bits.first, bits.first + bits.size - 1};
}

// Bit 19 reads "2.3": byte 19 / 8, bit 19 % 8.
std::string bitName(uint32_t bit) {
    return std::to_string(bit / 8) + "." + std::to_string(bit % 8);
}

std::string rangeName(const BitRange& range) {
    return bitName(range.first) + "-" + bitName(range.last);
}

namespace {

// Column: ReadColumn or WriteColumn, the table's columns.
template <typename Column>
void collectRows(const std::vector<snmp::TrapRowAttrs>& docRows, const image::RecordTable& records,
                 uint32_t count, std::vector<AccessRow>& out) {
    out.reserve(count);
    size_t next = 0;
    // Rows and records advance in step: the n-th enabled row takes records[next]. The loop stops
    // at `count`, so no record past the image's count is read. n + 1 counts disabled rows too, so
    // row numbers match the document.
    for (size_t n = 0; n < docRows.size() && next < count; ++n) {
        const std::string* enable = docRows[n].find(Column::Enable);
        if (!enable || !platform::isYes(*enable))
            continue; // the compiler's rule: only enabled rows are records
        out.push_back({static_cast<int>(n + 1), &docRows[n], records[next++]});
    }
}

std::optional<uint32_t> areaBytes(const comm::ParGenDocument& parGen, const char* key) {
    // A missing key takes the fallback value; text that is not a number becomes -1 and so gives
    // nothing.
    const int32_t n = platform::strToIntDef(parGen.get(key).value_or(comm::parGenFallback(key)), -1);
    if (n < 1 || n > 1023)
        return std::nullopt; // the window's accepted counts
    return static_cast<uint32_t>(n);
}

} // namespace

AccessRows accessRows(const snmp::TrapLoad& trap) {
    AccessRows rows;
    if (trap.error || !trap.doc.exists)
        return rows;
    // The records exactly as the image holds them; the parameter record is not needed here.
    const image::CompileResult compiled = image::compileDocuments(comm::ParGenLoad{}, trap);
    if (!compiled.ok())
        return rows;
    const image::ConfigImage& image = *compiled.image;
    collectRows<snmp::ReadColumn>(trap.doc.read, image.readRecords, image.parameters.readRecordCount,
                                  rows.read);
    collectRows<snmp::WriteColumn>(trap.doc.write, image.writeRecords, image.parameters.writeRecordCount,
                                   rows.write);
    return rows;
}

// A row of no bits still gets a MapRow but takes part in neither the overlap nor the free-bit
// scan.
TableMap tableMap(const std::vector<AccessRow>& rows, std::optional<uint32_t> areaBytes) {
    TableMap map;
    map.areaBytes = areaBytes;
    struct Span {
        BitRange bits;
        int row;
    };
    std::vector<Span> spans;
    spans.reserve(rows.size());
    map.rows.reserve(rows.size());
    for (const AccessRow& row : rows) {
        const std::string* description = row.attrs ? row.attrs->find("Description") : nullptr;
        MapRow m{row.row, description ? *description : std::string(), recordBits(row.record)};
        if (m.bits)
            spans.push_back({*m.bits, row.row});
        map.rows.push_back(std::move(m));
    }
    // Ordering by first bit, then row, lets both scans below walk the array in address order.
    std::sort(spans.begin(), spans.end(), [](const Span& a, const Span& b) {
        return a.bits.first != b.bits.first ? a.bits.first < b.bits.first : a.row < b.row;
    });

    // Once spans[j] starts past span i's last bit, every later span does too, so the inner loop
    // stops there. Shared bits run from the later start to the smaller last: rows 3 (8-23) and 5
    // (16-19) give {3, 5, 16-19}.
    for (size_t i = 0; i < spans.size(); ++i)
        for (size_t j = i + 1; j < spans.size() && spans[j].bits.first <= spans[i].bits.last; ++j)
            map.overlaps.push_back({std::min(spans[i].row, spans[j].row),
                                    std::max(spans[i].row, spans[j].row),
                                    {spans[j].bits.first, std::min(spans[i].bits.last, spans[j].bits.last)}});
    // The scan yields pairs in bit order; they are re-sorted by row pair as TableMap promises.
    std::sort(map.overlaps.begin(), map.overlaps.end(), [](const MapOverlap& a, const MapOverlap& b) {
        return a.rowA != b.rowA ? a.rowA < b.rowA : a.rowB < b.rowB;
    });

    // The area in bits, or all 8192 bits of the array when the count is not valid.
    const uint32_t limit = areaBytes.value_or(Data_Array_Bytes) * 8;
    uint32_t next = 0; // the first bit not yet known to be covered
    for (const Span& span : spans) {
        // A gap before a span becomes free. `next` only grows, so a span inside an earlier one
        // cannot move it back. With a limit of 32 and spans 0-7 and 16-39, the free list is 8-15
        // and nothing after it.
        if (span.bits.first >= limit)
            break;
        if (span.bits.first > next)
            map.free.push_back({next, span.bits.first - 1});
        next = std::max(next, span.bits.last + 1);
    }
    if (next < limit)
        map.free.push_back({next, limit - 1});
    return map;
}

std::optional<uint32_t> readAreaBytes(const comm::ParGenDocument& parGen) {
    return areaBytes(parGen, "PROFINET_NB_OUT");
}
std::optional<uint32_t> writeAreaBytes(const comm::ParGenDocument& parGen) {
    return areaBytes(parGen, "PROFINET_NB_IN");
}

DataMap dataMap(const comm::ParGenDocument& parGen, const AccessRows& rows) {
    return {tableMap(rows.read, readAreaBytes(parGen)), tableMap(rows.write, writeAreaBytes(parGen))};
}

DataMap dataMap(const comm::ParGenLoad& parGen, const snmp::TrapLoad& trap) {
    // A ParGen load error counts as an empty document, so both areas come from the fallback
    // values.
    return dataMap(parGen.error ? comm::ParGenDocument{} : parGen.doc, accessRows(trap));
}

std::vector<int> rowsAt(const TableMap& map, uint32_t bit) {
    std::vector<int> rows;
    for (const MapRow& row : map.rows)
        if (row.bits && row.bits->first <= bit && bit <= row.bits->last)
            rows.push_back(row.row);
    return rows;
}

} // namespace uc::preflight

/*
 * Converts a ConfigImage to and from its fixed-size byte image. forEachField and
 * forEachRecordField hand each field with its offset to a FieldWriter or FieldReader. These move
 * little-endian values and throw when an offset does not follow the previous field, so the layout
 * lists are checked on every use. The parameter record is laid out contiguously and then split
 * around a gap. The sum of the bytes before Checksum_Offset is stored there, and the read and
 * write tables follow at their fixed offsets.
 */
#include "core/image/image_layout.hpp"

#include <stdexcept>
#include <type_traits>

namespace uc::image {

namespace {

// Writes fields little-endian one after the other; each field must start where the previous
// one ended, so a layout list with a gap or an overlap fails at once.
class FieldWriter {
public:
    FieldWriter(std::string& out, size_t base) : m_out(out), m_base(base) {}

    template <class T> void operator()(size_t offset, const T& field) {
        if (offset != m_pos)
            throw std::logic_error("image layout: field at " + std::to_string(offset));
        put(field);
    }
    size_t size() const { return m_pos; }

private:
    // Writes through operator[] at m_base plus the running position, so the target string must
    // already be sized; serializeImage allocates every buffer in full first.
    void putByte(uint8_t b) { m_out[m_base + m_pos++] = static_cast<char>(b); }
    void put(uint8_t v) { putByte(v); }
    void put(uint16_t v) {
        putByte(static_cast<uint8_t>(v));
        putByte(static_cast<uint8_t>(v >> 8));
    }
    void put(uint32_t v) {
        for (int shift = 0; shift < 32; shift += 8)
            putByte(static_cast<uint8_t>(v >> shift));
    }
    template <class T, size_t N> void put(const std::array<T, N>& a) {
        for (const T& v : a)
            put(v);
    }

    std::string& m_out;
    size_t m_base;
    size_t m_pos = 0;
};

class FieldReader {
public:
    FieldReader(std::string_view in, size_t base) : m_in(in), m_base(base) {}

    template <class T> void operator()(size_t offset, T& field) {
        if (offset != m_pos)
            throw std::logic_error("image layout: field at " + std::to_string(offset));
        get(field);
    }
    size_t size() const { return m_pos; }

private:
    uint8_t getByte() { return static_cast<uint8_t>(m_in[m_base + m_pos++]); }
    void get(uint8_t& v) { v = getByte(); }
    void get(uint16_t& v) {
        v = getByte();
        // Low byte first: bytes 0x34 then 0x12 give 0x1234.
        v = static_cast<uint16_t>(v | (getByte() << 8));
    }
    void get(uint32_t& v) {
        v = 0;
        for (int shift = 0; shift < 32; shift += 8)
            v |= static_cast<uint32_t>(getByte()) << shift;
    }
    template <class T, size_t N> void get(std::array<T, N>& a) {
        for (T& v : a)
            get(v);
    }

    std::string_view m_in;
    size_t m_base;
    size_t m_pos = 0;
};

void writeTable(std::string& out, size_t offset, const RecordTable& table) {
    for (size_t k = 0; k < Table_Records; ++k) {
        FieldWriter w(out, offset + Access_Record_Size * k);
        forEachRecordField(table[k], w);
        // Each record must fill exactly Access_Record_Size bytes, or neighbouring records would
        // overlap or leave holes.
        if (w.size() != Access_Record_Size)
            throw std::logic_error("image layout: access record size");
    }
}

void readTable(std::string_view in, size_t offset, RecordTable& table) {
    for (size_t k = 0; k < Table_Records; ++k) {
        FieldReader r(in, offset + Access_Record_Size * k);
        forEachRecordField(table[k], r);
    }
}

void putU32(std::string& out, size_t offset, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        out[offset + i] = static_cast<char>(static_cast<uint8_t>(v >> (8 * i)));
}

} // namespace

uint32_t parameterChecksum(std::string_view bytes) {
    uint32_t sum = 0;
    // Sums unsigned bytes before Checksum_Offset, wrapping modulo 2^32; a shorter input sums only
    // what it has.
    for (size_t i = 0; i < Checksum_Offset && i < bytes.size(); ++i)
        sum += static_cast<uint8_t>(bytes[i]);
    return sum;
}

uint32_t storedChecksum(std::string_view bytes) {
    // Too short an input yields 0 rather than reading past the end.
    if (bytes.size() < Checksum_Offset + 4)
        return 0;
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i)
        v |= static_cast<uint32_t>(static_cast<uint8_t>(bytes[Checksum_Offset + i])) << (8 * i);
    return v;
}

std::string serializeImage(const ConfigImage& image) {
    std::string out(Image_Size, '\0');
    // The record is laid out whole first, then split around the gap of zeros at 588 to 1911.
    std::string record(Parameter_Record_Size, '\0');
    FieldWriter w(record, 0);
    forEachField(image.parameters, w);
    if (w.size() != Parameter_Record_Size)
        throw std::logic_error("image layout: parameter record size");
    out.replace(0, Record_Split, record, 0, Record_Split);
    out.replace(Record_Tail_Offset, Parameter_Record_Size - Record_Split, record, Record_Split);
    // The checksum is computed once the parameter record, gap zeros included, is in place, and is
    // stored little-endian at Checksum_Offset.
    putU32(out, Checksum_Offset, parameterChecksum(out));
    writeTable(out, Read_Table_Offset, image.readRecords);
    writeTable(out, Write_Table_Offset, image.writeRecords);
    return out;
}

ConfigImage deserializeImage(std::string_view bytes) {
    if (bytes.size() != Image_Size)
        throw std::invalid_argument("a configuration image is 26624 bytes long");
    // Rejoins the head and tail of the parameter record without the gap, so the reader sees the
    // same contiguous record the writer produced.
    std::string record(bytes.substr(0, Record_Split));
    record.append(bytes.substr(Record_Tail_Offset, Parameter_Record_Size - Record_Split));
    ConfigImage image;
    FieldReader r(record, 0);
    forEachField(image.parameters, r);
    readTable(bytes, Read_Table_Offset, image.readRecords);
    readTable(bytes, Write_Table_Offset, image.writeRecords);
    return image;
}

} // namespace uc::image

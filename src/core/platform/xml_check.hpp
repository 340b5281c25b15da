#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// Well-formedness of the documents this program reads: XML 1.0 as xmllint --noout judges it, with
// two decisions of our own: a document type declaration (DOCTYPE) is refused, and so is a NUL
// character anywhere (xmllint stops reading at one). No namespace rules are applied (xmllint only
// warns about them). The limits are xmllint's: elements nested at most 257 deep, names of at most
// 50 000 bytes, attribute values, comments, processing instructions and CDATA sections of at most
// 10 000 000 bytes.
namespace uc::platform {

struct XmlFault {
    enum class Kind {
        Malformed,    // not well-formed XML
        NoElement,    // well-formed up to the end but without any element
        Doctype,      // a document type declaration
        NulCharacter, // a NUL character
        Encoding,     // an encoding that is not supported, or bytes that are not text in it
        Declaration,  // the XML declaration at the start is not written as XML 1.0 has it
        Limit,        // nested too deep, a name or a text longer than the limits
    };
    Kind kind = Kind::Malformed;
    size_t line = 1;   // 1-based
    size_t column = 1; // 1-based, in characters
    std::string reason;
};

// Turns the bytes of a document into UTF-8 in place, following its byte-order mark and the
// encoding its XML declaration names: UTF-8 (also without declaration), UTF-16 (little or big
// endian, with a byte-order mark or starting with "<?"), ISO-8859-1, Windows-1252 and US-ASCII.
// Any other encoding is refused by name. A UTF-8 byte-order mark is removed; UTF-8 itself is
// checked by checkXmlDocument.
std::optional<XmlFault> decodeXmlBytes(std::string& bytes);

// Checks that UTF-8 text (without byte-order mark) is one well-formed XML document. Linear in the
// size of the text.
std::optional<XmlFault> checkXmlDocument(std::string_view text);

// Line and column (1-based; the column counts characters) of a byte offset in UTF-8 text.
std::pair<size_t, size_t> xmlLineColumn(std::string_view text, size_t offset);

} // namespace uc::platform

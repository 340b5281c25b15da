/*
 * Turns the raw bytes of a file into UTF-8 and checks them against the XML 1.0 grammar without a
 * document type declaration, reporting the first fault with its kind, reason, line and column.
 * decodeXmlBytes must run first: it recognises UTF-16 by its byte order mark or its first
 * characters, converts UTF-16, ISO-8859-1, Windows-1252 and US-ASCII to UTF-8, and refuses other
 * declared encodings. checkXmlDocument then runs a Checker, a single forward pass that throws a
 * Thrown at the first fault and catches it in run(). Both give positions through xmlLineColumn,
 * measured in the text they were handed.
 */
#include "core/platform/xml_check.hpp"

#include <array>
#include <cstdint>
#include <cstdio>
#include <unordered_set>
#include <vector>

#include "core/platform/text.hpp"

namespace uc::platform {

namespace {

using Kind = XmlFault::Kind;

// At most 257 open elements: a start tag met while 257 are open fails, an empty-element tag
// included.
constexpr size_t Max_Depth = 257;
constexpr size_t Max_Name_Bytes = 50000;
// The limit for comments, processing instructions, CDATA sections and attribute values, each
// measured from its opening delimiter.
constexpr size_t Max_Text_Bytes = 10000000;

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

bool isXmlChar(char32_t c) {
    // Surrogates D800 to DFFF, U+FFFE, U+FFFF and every control other than tab, line feed and
    // carriage return lie outside all ranges.
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD) ||
           (c >= 0x10000 && c <= 0x10FFFF);
}

bool isNameStartChar(char32_t c) {
    // Digits, '-', '.', U+00B7 and combining marks are missing here; isNameChar allows them only
    // after the first character.
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == ':' ||
           (c >= 0xC0 && c <= 0xD6) || (c >= 0xD8 && c <= 0xF6) || (c >= 0xF8 && c <= 0x2FF) ||
           (c >= 0x370 && c <= 0x37D) || (c >= 0x37F && c <= 0x1FFF) || (c >= 0x200C && c <= 0x200D) ||
           (c >= 0x2070 && c <= 0x218F) || (c >= 0x2C00 && c <= 0x2FEF) || (c >= 0x3001 && c <= 0xD7FF) ||
           (c >= 0xF900 && c <= 0xFDCF) || (c >= 0xFDF0 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0xEFFFF);
}

bool isNameChar(char32_t c) {
    return isNameStartChar(c) || (c >= '0' && c <= '9') || c == '-' || c == '.' || c == 0xB7 ||
           (c >= 0x300 && c <= 0x36F) || (c >= 0x203F && c <= 0x2040);
}

// Bytes at which a scan over text stops: every byte of a multi-byte character (checked one by
// one), every control character XML does not allow, and the characters with a meaning at that
// place.
struct ByteSet {
    // in[b] is true when a scan must stop at byte b.
    std::array<bool, 256> in{};
};

constexpr ByteSet stopsAt(std::string_view specials) {
    ByteSet s;
    for (int b = 0; b < 256; ++b)
        s.in[static_cast<size_t>(b)] = b >= 0x80 || (b < 0x20 && b != 9 && b != 10 && b != 13);
    for (char c : specials)
        s.in[static_cast<unsigned char>(c)] = true;
    return s;
}

// ']' stops content so that "]]>" in text can be refused; '>' is plain text there.
constexpr ByteSet Content_Stops = stopsAt("<&]");
// In a value the closing quote, '<' (refused) and '&' (a reference to check) stop the scan; the
// other quote is plain text.
constexpr ByteSet Double_Quoted_Stops = stopsAt("\"<&");
constexpr ByteSet Single_Quoted_Stops = stopsAt("'<&");
// '-' so that every "--" is seen; '?' and ']' likewise let the ends "?>" and "]]>" be found.
constexpr ByteSet Comment_Stops = stopsAt("-");
constexpr ByteSet Instruction_Stops = stopsAt("?");
constexpr ByteSet Cdata_Stops = stopsAt("]");

// The length of the UTF-8 sequence at `p` and its code point; 0 when the bytes are not UTF-8
// (a stray continuation byte, a cut or overlong sequence, a value over U+10FFFF).
size_t utf8Sequence(std::string_view t, size_t p, char32_t& c) {
    const auto b0 = static_cast<unsigned char>(t[p]);
    size_t len = 0;
    char32_t min = 0;
    if (b0 < 0x80) {
        c = b0;
        return 1;
    }
    // 0x80 to 0xBF are continuation bytes, and 0xC0 and 0xC1 could only start overlong two-byte
    // forms.
    if (b0 < 0xC2)
        return 0;
    if (b0 < 0xE0) {
        len = 2;
        c = b0 & 0x1F;
        min = 0x80;
    } else if (b0 < 0xF0) {
        len = 3;
        c = b0 & 0x0F;
        min = 0x800;
    } else if (b0 < 0xF5) {
        len = 4;
        c = b0 & 0x07;
        min = 0x10000;
    } else {
        return 0;
    }
    // A sequence cut off by the end of the text is not UTF-8.
    if (p + len > t.size())
        return 0;
    for (size_t k = 1; k < len; ++k) {
        const auto b = static_cast<unsigned char>(t[p + k]);
        if ((b & 0xC0) != 0x80)
            return 0;
        c = (c << 6) | (b & 0x3F);
    }
    // min refuses overlong three- and four-byte forms: E0 80 80 would give 0, below 0x800.
    // Surrogates pass here and are refused later by isXmlChar. E2 82 AC builds 0x2, 0x82, then
    // 0x20AC, length 3.
    if (c < min || c > 0x10FFFF)
        return 0;
    return len;
}

std::string codePointName(char32_t c) {
    char buffer[16];
    // At least four hexadecimal digits: U+0001, U+1F600.
    std::snprintf(buffer, sizeof buffer, "U+%04X", static_cast<unsigned>(c));
    return buffer;
}

// A type of its own, so that run() catches only faults of the check and lets any other exception
// through.
struct Thrown {
    XmlFault fault;
};

// One pass over the text along the grammar of an XML 1.0 document without document type
// declaration. Faults are thrown and caught in run().
class Checker {
public:
    // The text must outlive the Checker, since tag and attribute names are kept as views into it.
    explicit Checker(std::string_view text) : m_t(text), m_n(text.size()) {}

    std::optional<XmlFault> run() {
        try {
            document();
            return std::nullopt;
        } catch (const Thrown& thrown) {
            return thrown.fault;
        }
    }

private:
    std::string_view m_t;
    size_t m_n;
    // Names of the elements open around the current position, innermost last; each end tag is
    // matched against back().
    std::vector<std::string_view> m_open;
    // Attribute names of the current start tag: in the vector for the first sixteen, in the set
    // from then on.
    std::vector<std::string_view> m_attributes;
    std::unordered_set<std::string_view> m_attributeSet;

    [[noreturn]] void fail(size_t at, Kind kind, std::string reason) const {
        XmlFault f;
        f.kind = kind;
        f.reason = std::move(reason);
        // Positions stay byte offsets during the pass and are turned into line and column only
        // when a fault is reported.
        const auto [line, column] = xmlLineColumn(m_t, at);
        f.line = line;
        f.column = column;
        throw Thrown{std::move(f)};
    }
    [[noreturn]] void fail(size_t at, std::string reason) const {
        fail(at, Kind::Malformed, std::move(reason));
    }

    // p <= m_n keeps substr from throwing past the end; a view cut short by the end simply
    // compares unequal.
    bool at(size_t p, std::string_view s) const { return p <= m_n && m_t.substr(p, s.size()) == s; }

    size_t skipBlanks(size_t p) const {
        while (p < m_n && isBlank(m_t[p]))
            ++p;
        return p;
    }

    // Moves over characters up to the next byte of `stops` that has a meaning there, checking
    // each character; returns its position, or the end of the text.
    size_t scan(size_t p, const ByteSet& stops) const {
        for (;;) {
            // Runs of ordinary ASCII bytes are skipped without decoding.
            while (p < m_n && !stops.in[static_cast<unsigned char>(m_t[p])])
                ++p;
            if (p >= m_n)
                return p;
            const auto b = static_cast<unsigned char>(m_t[p]);
            if (b >= 0x80) {
                // A valid non-ASCII character is passed whole and the scan goes on; an invalid one
                // throws.
                p += character(p);
                continue;
            }
            // Below 0x20 only forbidden controls stop the scan; any other stop byte is a special
            // one and is returned.
            if (b < 0x20)
                badCharacter(p, b);
            return p;
        }
    }

    // Checks the non-ASCII character at `p`; returns its length in bytes.
    size_t character(size_t p) const {
        char32_t c = 0;
        const size_t len = utf8Sequence(m_t, p, c);
        if (len == 0)
            fail(p, "the bytes are not valid UTF-8 (a file in another encoding must name it in its XML "
                    "declaration)");
        // Well-formed UTF-8 can still encode surrogates, U+FFFE or U+FFFF, which XML refuses.
        if (!isXmlChar(c))
            badCharacter(p, c);
        return len;
    }

    // Fails when the character at `p` is not one XML allows; returns when it is.
    void checkCharacterAt(size_t p) const {
        // Called just before a general message, so that a forbidden character there is reported as
        // itself instead.
        const auto b = static_cast<unsigned char>(m_t[p]);
        if (b >= 0x80)
            character(p);
        else if (b < 0x20 && !isBlank(m_t[p]))
            badCharacter(p, b);
    }

    [[noreturn]] void badCharacter(size_t p, char32_t c) const {
        // NUL has a kind of its own so that callers can tell it from other faults.
        if (c == 0)
            fail(p, Kind::NulCharacter, "a NUL character (U+0000) is not allowed in XML");
        fail(p, "the character " + codePointName(c) + " is not allowed in XML");
    }

    // The end of the name that starts at `p`, or `p` when no name starts there. Without `colons`,
    // a name without ':' (a part of a qualified name).
    size_t name(size_t p, bool colons = true, bool startChar = true) const {
        size_t q = p;
        // With startChar false the first character needs only to be a name character, as for a
        // local part such as "1" in "a:1".
        bool first = startChar;
        while (q < m_n) {
            const auto b = static_cast<unsigned char>(m_t[q]);
            char32_t c = b;
            size_t len = 1;
            if (b >= 0x80) {
                len = utf8Sequence(m_t, q, c);
                // Bytes that are not UTF-8 end the name; what follows is judged by the caller.
                if (len == 0)
                    break;
            }
            if (!(first ? isNameStartChar(c) : isNameChar(c)) || (!colons && c == ':'))
                break;
            first = false;
            q += len;
        }
        // Checked after the loop, so the whole name is read before its length is refused.
        if (q - p > Max_Name_Bytes)
            fail(p, Kind::Limit, "a name is longer than 50000 bytes");
        return q;
    }

    // The end of the name of an element or attribute at `p`, read as xmllint reads it: a prefix,
    // ':' and a local part, where a second ':' must be followed by a name (in "a:b:-" the name
    // is "a:b:" and "-" is left over).
    size_t qualifiedName(size_t p) const {
        // "a:b" ends after b; "a:1" reads the local part 1 with name characters; "a:b:c:d" takes
        // "c:d" after the second ':' as one name with colons.
        const size_t prefixEnd = name(p, false);
        if (prefixEnd == p)
            return m_t.substr(p, 1) == ":" ? name(p) : p;
        if (prefixEnd >= m_n || m_t[prefixEnd] != ':')
            return prefixEnd;
        const size_t local = prefixEnd + 1;
        const size_t localEnd = name(local, false);
        // An empty local part is read with name characters only, so "a:" alone ends just after the
        // ':'.
        if (localEnd == local)
            return name(local, true, false);
        if (localEnd >= m_n || m_t[localEnd] != ':')
            return localEnd;
        const size_t rest = name(localEnd + 1);
        // When no name follows the second ':', that ':' still belongs to the name.
        return rest > localEnd + 1 ? rest : localEnd + 1;
    }

    std::string quoted(size_t from, size_t to) const { return std::string(m_t.substr(from, to - from)); }

    void document() {
        size_t p = 0;
        // m_n > 5 guards the read of m_t[5] when the text is only "<?xml". Without a blank after
        // it, "<?xml" is left to misc(), where instruction() refuses it as a misplaced
        // declaration.
        if (at(0, "<?xml") && m_n > 5 && isBlank(m_t[5]))
            p = declaration();
        p = misc(p);
        // A doctype is refused before anything inside it can raise another fault.
        if (at(p, "<!DOCTYPE"))
            fail(p, Kind::Doctype, "a document type declaration (<!DOCTYPE) is not accepted");
        // Only blanks, comments and instructions were found; this gets its own kind.
        if (p == m_n)
            fail(p, Kind::NoElement, "the document holds no element");
        if (m_t[p] != '<') {
            checkCharacterAt(p);
            fail(p, "text stands where the root element should start: this is not an XML document");
        }
        // element() reads the whole root element, its end tag included.
        p = element(p);
        p = misc(p);
        if (p == m_n)
            return;
        if (at(p, "<!DOCTYPE"))
            fail(p, Kind::Doctype, "a document type declaration (<!DOCTYPE) is not accepted");
        if (m_t[p] != '<') {
            checkCharacterAt(p);
            fail(p, "text follows the end of the root element");
        }
        // A name right after '<' means a second element; anything else, such as "</a>" or "<!x",
        // gets the general message.
        const size_t e = name(p + 1);
        if (e > p + 1)
            fail(p, "a second root element <" + quoted(p + 1, e) +
                        "> follows the first; a document has only one");
        fail(p, "something follows the end of the root element");
    }

    // Comments, processing instructions and blanks outside the root element.
    size_t misc(size_t p) {
        for (;;) {
            // Blanks, instructions and comments in any order and number.
            p = skipBlanks(p);
            if (at(p, "<?"))
                p = instruction(p);
            else if (at(p, "<!--"))
                p = comment(p);
            else
                return p;
        }
    }

    // <?xml version="1.x" encoding="..." standalone="yes|no"?> at the very start.
    size_t declaration() {
        // Starts after "<?xml" and the blank the caller saw; the fields must come in the order
        // version, encoding, standalone.
        size_t p = skipBlanks(5);
        if (!at(p, "version"))
            fail(p, Kind::Declaration, "the XML declaration must give the version first");
        p = skipBlanks(p + 7);
        // Reads '=', blanks and a quoted value, leaving p after the closing quote; a '<' or '>'
        // ends the search, so a value running on into the document is reported as not closed.
        const auto value = [&](const char* what) {
            if (p >= m_n || m_t[p] != '=')
                fail(p, Kind::Declaration, std::string("'=' must follow ") + what);
            p = skipBlanks(p + 1);
            if (p >= m_n || (m_t[p] != '"' && m_t[p] != '\''))
                fail(p, Kind::Declaration, std::string("the value of ") + what + " must be in quotes");
            const char quote = m_t[p];
            const size_t begin = ++p;
            while (p < m_n && m_t[p] != quote && m_t[p] != '<' && m_t[p] != '>')
                ++p;
            if (p >= m_n || m_t[p] != quote)
                fail(begin, Kind::Declaration, std::string("the value of ") + what + " is not closed");
            ++p;
            return m_t.substr(begin, p - 1 - begin);
        };
        const std::string_view version = value("version");
        // "1." and at least one digit: "1.0" and "1.1" pass, "1." and "2.0" fail.
        bool digits = version.size() > 2 && version[0] == '1' && version[1] == '.';
        for (size_t i = 2; digits && i < version.size(); ++i)
            digits = version[i] >= '0' && version[i] <= '9';
        if (!digits)
            fail(5, Kind::Declaration, "the XML version \"" + std::string(version) + "\" is not 1.0");

        size_t q = skipBlanks(p);
        // q > p requires a blank before encoding, and likewise before standalone.
        if (q > p && at(q, "encoding")) {
            p = skipBlanks(q + 8);
            const std::string_view encoding = value("encoding");
            // Only the form of the name is checked here: a letter, then letters, digits, '.', '_'
            // or '-'. Whether it is supported was decided earlier, by decodeXmlBytes.
            bool valid = !encoding.empty() && ((encoding[0] >= 'A' && encoding[0] <= 'Z') ||
                                               (encoding[0] >= 'a' && encoding[0] <= 'z'));
            for (char c : encoding)
                valid = valid && ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                                  (c >= '0' && c <= '9') || c == '.' || c == '_' || c == '-');
            if (!valid)
                fail(q, Kind::Declaration,
                     "\"" + std::string(encoding) + "\" is not the name of an encoding");
            q = skipBlanks(p);
        }
        if (q > p && at(q, "standalone")) {
            p = skipBlanks(q + 10);
            const std::string_view standalone = value("standalone");
            if (standalone != "yes" && standalone != "no")
                fail(q, Kind::Declaration, "standalone must be \"yes\" or \"no\"");
            q = skipBlanks(p);
        }
        if (!at(q, "?>"))
            fail(q, Kind::Declaration,
                 "the XML declaration must end with '?>' after version, encoding and standalone, in this "
                 "order");
        return q + 2;
    }

    size_t comment(size_t p) const {
        // Starts after "<!--". A single '-' is passed over; "--" must be followed by '>'.
        size_t q = p + 4;
        for (;;) {
            q = scan(q, Comment_Stops);
            if (q >= m_n)
                fail(p, "the comment is not closed ('-->' missing)");
            if (q + 1 < m_n && m_t[q + 1] == '-') {
                if (q + 2 < m_n && m_t[q + 2] == '>') {
                    // Checked only at the close, so an overlong comment that is never closed is
                    // reported as not closed.
                    if (q - p > Max_Text_Bytes)
                        fail(p, Kind::Limit, "a comment is longer than 10000000 bytes");
                    return q + 3;
                }
                fail(q, "'--' is not allowed inside a comment");
            }
            ++q;
        }
    }

    size_t instruction(size_t p) const {
        const size_t e = name(p + 2);
        if (e == p + 2)
            fail(p + 2, "a processing instruction must start with a name");
        // "xml" is reserved in any case; a longer target such as xml-stylesheet is ordinary.
        if (equalsIgnoreAsciiCase(m_t.substr(p + 2, e - p - 2), "xml"))
            fail(p, "the XML declaration is allowed only at the very start of the document");
        // A target with no data, "<?a?>", is allowed.
        if (at(e, "?>"))
            return e + 2;
        if (e >= m_n || !isBlank(m_t[e]))
            fail(e, "a blank must follow the name of a processing instruction");
        size_t q = e;
        for (;;) {
            q = scan(q, Instruction_Stops);
            if (q >= m_n)
                fail(p, "the processing instruction is not closed ('?>' missing)");
            if (q + 1 < m_n && m_t[q + 1] == '>') {
                if (q - p > Max_Text_Bytes)
                    fail(p, Kind::Limit, "a processing instruction is longer than 10000000 bytes");
                return q + 2;
            }
            ++q;
        }
    }

    size_t cdata(size_t p) const {
        // Starts after "<![CDATA["; the content needs only valid characters, with no references or
        // markup.
        size_t q = p + 9;
        for (;;) {
            q = scan(q, Cdata_Stops);
            if (q >= m_n)
                fail(p, "the CDATA section is not closed (']]>' missing)");
            if (at(q, "]]>")) {
                if (q - p > Max_Text_Bytes)
                    fail(p, Kind::Limit, "a CDATA section is longer than 10000000 bytes");
                return q + 3;
            }
            ++q;
        }
    }

    // A character or entity reference at `p` ('&'); returns the position after its ';'.
    size_t reference(size_t p) const {
        if (p + 1 < m_n && m_t[p + 1] == '#') {
            size_t q = p + 2;
            // Only a lowercase 'x' starts hexadecimal digits; "&#X41;" fails for want of decimal
            // digits.
            const bool hex = q < m_n && m_t[q] == 'x';
            if (hex)
                ++q;
            const size_t digits = q;
            uint32_t value = 0;
            for (; q < m_n; ++q) {
                const char c = m_t[q];
                uint32_t d = 0;
                if (c >= '0' && c <= '9')
                    d = static_cast<uint32_t>(c - '0');
                else if (hex && c >= 'a' && c <= 'f')
                    d = static_cast<uint32_t>(c - 'a' + 10);
                else if (hex && c >= 'A' && c <= 'F')
                    d = static_cast<uint32_t>(c - 'A' + 10);
                else
                    break;
                value = value * (hex ? 16 : 10) + d;
                // Saturates at 0x110000, one past the last code point, so long digit strings
                // cannot overflow and still fail isXmlChar: "&#99999999999;" is refused, while
                // "&#x41;" gives 0x41.
                if (value > 0x110000)
                    value = 0x110000;
            }
            if (q == digits || q >= m_n || m_t[q] != ';')
                fail(p, hex ? "a character reference is written &#x, hexadecimal digits and ';'"
                            : "a character reference is written &#, decimal digits and ';'");
            if (!isXmlChar(value))
                fail(p, "the character reference " + quoted(p, q + 1) + " is not a character allowed in XML");
            return q + 1;
        }
        // Named references: only the five predefined entities, since no document type declaration
        // may define others.
        const size_t e = name(p + 1);
        if (e == p + 1)
            fail(p, "'&' must start a reference (write &amp; for the character itself)");
        if (e >= m_n || m_t[e] != ';')
            fail(p, "the reference " + quoted(p, e) + " is not closed with ';'");
        const std::string_view entity = m_t.substr(p + 1, e - p - 1);
        if (entity != "lt" && entity != "gt" && entity != "amp" && entity != "apos" && entity != "quot")
            fail(p, "the entity " + quoted(p, e + 1) +
                        " is not defined (only &lt; &gt; &amp; &apos; &quot; are)");
        return e + 1;
    }

    // The start tag at `p` ('<'): its name, its attributes. Returns the position after it; `empty`
    // tells an empty-element tag, `tagName` is its name.
    size_t startTag(size_t p, bool& empty, std::string_view& tagName) {
        if (m_open.size() >= Max_Depth)
            fail(p, Kind::Limit, "elements are nested more than 257 deep");
        const size_t nameEnd = qualifiedName(p + 1);
        if (nameEnd == p + 1)
            fail(p + 1, "'<' must be followed by the name of an element");
        tagName = m_t.substr(p + 1, nameEnd - p - 1);
        m_attributes.clear();
        // Reset only when it was used, so tags with few attributes never touch the set.
        if (!m_attributeSet.empty())
            m_attributeSet = {};
        size_t q = nameEnd;
        for (;;) {
            const size_t afterBlanks = skipBlanks(q);
            // Whether blanks came first: an attribute right after the tag name or the previous
            // value is refused.
            const bool blank = afterBlanks > q;
            q = afterBlanks;
            if (q >= m_n)
                fail(p, "the document ends inside the start tag <" + std::string(tagName) + ">");
            if (m_t[q] == '>') {
                empty = false;
                return q + 1;
            }
            if (at(q, "/>")) {
                empty = true;
                return q + 2;
            }
            const size_t attributeEnd = qualifiedName(q);
            if (attributeEnd == q)
                fail(q,
                     "an attribute name, '>' or '/>' is expected in the tag <" + std::string(tagName) + ">");
            if (!blank)
                fail(q, "a blank must come before the attribute " + quoted(q, attributeEnd));
            const std::string_view attribute = m_t.substr(q, attributeEnd - q);
            if (isDuplicate(attribute))
                fail(q, "the attribute " + std::string(attribute) + " is given twice");
            size_t v = skipBlanks(attributeEnd);
            if (v >= m_n || m_t[v] != '=')
                fail(v, "'=' and a value must follow the attribute " + std::string(attribute));
            v = skipBlanks(v + 1);
            if (v >= m_n || (m_t[v] != '"' && m_t[v] != '\''))
                fail(v, "the value of the attribute " + std::string(attribute) + " must be in quotes");
            const char quote = m_t[v];
            const size_t open = v;
            ++v;
            for (;;) {
                // References inside a value are checked; '>' is allowed there.
                v = scan(v, quote == '"' ? Double_Quoted_Stops : Single_Quoted_Stops);
                if (v >= m_n)
                    fail(open, "the value of the attribute " + std::string(attribute) + " is not closed");
                if (m_t[v] == quote)
                    break;
                if (m_t[v] == '<')
                    fail(v, "'<' is not allowed in an attribute value (write &lt;)");
                v = reference(v);
            }
            // Measured from the opening quote to the closing one.
            if (v - open > Max_Text_Bytes)
                fail(open, Kind::Limit, "an attribute value is longer than 10000000 bytes");
            q = v + 1;
        }
    }

    // Attribute names of one tag: compared one by one while they are few, through a hash set when
    // there are many, so that a tag with very many attributes costs no more than its length.
    bool isDuplicate(std::string_view attribute) {
        constexpr size_t Few = 16;
        // Names are compared byte for byte as written; prefixes are not resolved.
        if (m_attributes.size() < Few) {
            for (std::string_view seen : m_attributes)
                if (seen == attribute)
                    return true;
            m_attributes.push_back(attribute);
            // The sixteenth name copies the whole list into the set, so every later lookup sees
            // all earlier names.
            if (m_attributes.size() == Few)
                m_attributeSet.insert(m_attributes.begin(), m_attributes.end());
            return false;
        }
        // insert() gives false in .second when the name was already there.
        return !m_attributeSet.insert(attribute).second;
    }

    // The root element at `p` with everything in it; returns the position after its end.
    size_t element(size_t p) {
        // Nesting is kept on m_open instead of recursion, so deep documents use no call stack.
        m_open.clear();
        for (;;) {
            // At the '<' of a start tag.
            bool empty = false;
            std::string_view tagName;
            p = startTag(p, empty, tagName);
            // An empty-element tag opens nothing; as the root it is the whole element.
            if (!empty)
                m_open.push_back(tagName);
            else if (m_open.empty())
                return p;
            // Content up to the next start tag, or to the end of the root element.
            for (;;) {
                p = scan(p, Content_Stops);
                if (p >= m_n)
                    fail(p, "the document ends inside the element <" + std::string(m_open.back()) +
                                "> (its end tag is missing)");
                const char c = m_t[p];
                if (c == ']') {
                    // A lone ']' is text; only "]]>" is refused.
                    if (at(p, "]]>"))
                        fail(p, "']]>' is not allowed in text (write ]]&gt;)");
                    ++p;
                    continue;
                }
                if (c == '&') {
                    p = reference(p);
                    continue;
                }
                if (at(p, "</")) {
                    // End tags use name() rather than qualifiedName(), and their bytes must equal
                    // the open start tag's name.
                    const size_t e = name(p + 2);
                    if (e == p + 2)
                        fail(p + 2, "'</' must be followed by the name of an element");
                    if (m_t.substr(p + 2, e - p - 2) != m_open.back())
                        fail(p, "the end tag </" + quoted(p + 2, e) + "> does not match the start tag <" +
                                    std::string(m_open.back()) + ">");
                    // Blanks are allowed between the name and '>'.
                    const size_t close = skipBlanks(e);
                    if (close >= m_n || m_t[close] != '>')
                        fail(close, "'>' must end the end tag </" + quoted(p + 2, e) + ">");
                    p = close + 1;
                    m_open.pop_back();
                    if (m_open.empty())
                        return p;
                    continue;
                }
                if (at(p, "<!--")) {
                    p = comment(p);
                    continue;
                }
                if (at(p, "<![CDATA[")) {
                    p = cdata(p);
                    continue;
                }
                if (at(p, "<?")) {
                    p = instruction(p);
                    continue;
                }
                if (at(p, "<!"))
                    fail(p, "'<!' here starts neither a comment nor a CDATA section");
                // Any other '<' goes to startTag(), which fails it when no name follows.
                break; // a start tag
            }
        }
    }
};

// ---- Encodings ----

enum class Encoding { Utf8, Utf16, Utf16Le, Utf16Be, Latin1, Windows1252, Ascii, Other };

// Compared without regard to ASCII case, so "utf-8" and "Utf8" both match.
bool oneOf(std::string_view name, std::initializer_list<const char*> names) {
    for (const char* n : names)
        if (equalsIgnoreAsciiCase(name, n))
            return true;
    return false;
}

Encoding encodingNamed(std::string_view name) {
    if (oneOf(name, {"UTF-8", "UTF8"}))
        return Encoding::Utf8;
    if (oneOf(name, {"UTF-16", "UTF16"}))
        return Encoding::Utf16;
    if (oneOf(name, {"UTF-16LE"}))
        return Encoding::Utf16Le;
    if (oneOf(name, {"UTF-16BE"}))
        return Encoding::Utf16Be;
    if (oneOf(name, {"ISO-8859-1", "ISO_8859-1", "ISO8859-1", "ISO-LATIN-1", "LATIN1", "LATIN-1", "L1",
                     "CP819", "IBM819", "ISO-IR-100", "CSISOLATIN1"}))
        return Encoding::Latin1;
    if (oneOf(name, {"WINDOWS-1252", "CP1252", "MS-ANSI"}))
        return Encoding::Windows1252;
    if (oneOf(name, {"US-ASCII", "ASCII", "ANSI_X3.4-1968", "ISO646-US", "US", "CP367", "IBM367", "CSASCII"}))
        return Encoding::Ascii;
    // Any name not listed is Other, which decodeXmlBytes refuses.
    return Encoding::Other;
}

struct Declared {
    // A view into the searched text, and the offset of its first byte there, used for fault
    // positions.
    std::string_view name;
    size_t offset = 0;
};

// The encoding named by an XML declaration at the start of `text`, when there is one that names it.
std::optional<Declared> declaredEncoding(std::string_view text) {
    // A loose search before any grammar check; text.size() >= 6 makes text[5] readable.
    if (text.size() < 6 || text.substr(0, 5) != "<?xml" || !isBlank(text[5]))
        return std::nullopt;
    // The declaration is taken to end at the first "?>", or at the end of the text.
    const size_t end = std::min(text.find("?>"), text.size());
    size_t p = text.find("encoding", 5);
    // Only the first "encoding" is looked at, and it must follow a blank; p is at least 5 here, so
    // text[p - 1] is inside the text.
    if (p == std::string_view::npos || p >= end || !isBlank(text[p - 1]))
        return std::nullopt;
    p += 8;
    while (p < end && isBlank(text[p]))
        ++p;
    if (p >= end || text[p] != '=')
        return std::nullopt;
    ++p;
    while (p < end && isBlank(text[p]))
        ++p;
    if (p >= end || (text[p] != '"' && text[p] != '\''))
        return std::nullopt;
    // The value ends at the next matching quote, which must come before the end found above.
    const size_t close = text.find(text[p], p + 1);
    if (close == std::string_view::npos || close >= end)
        return std::nullopt;
    return Declared{text.substr(p + 1, close - p - 1), p + 1};
}

XmlFault encodingFault(std::string_view text, size_t offset, std::string reason) {
    XmlFault f;
    f.kind = Kind::Encoding;
    f.reason = std::move(reason);
    // Positions are in the text given, which for converted input is the converted text so far.
    const auto [line, column] = xmlLineColumn(text, offset);
    f.line = line;
    f.column = column;
    return f;
}

std::string unsupported(std::string_view name) {
    return "the encoding \"" + std::string(name) +
           "\" is not supported (UTF-8, UTF-16, ISO-8859-1, Windows-1252 and US-ASCII are)";
}

// Code points of the bytes 0x80 to 0x9F in Windows-1252; 0 where the encoding has no character.
constexpr char32_t Windows1252_High[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                           0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                           0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                           0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

std::optional<XmlFault> fromUtf16(std::string_view body, bool bigEndian, std::string& out) {
    // Reserves one output byte per input byte.
    out.reserve(body.size());
    const auto unit = [&](size_t i) {
        const auto a = static_cast<unsigned char>(body[i]);
        const auto b = static_cast<unsigned char>(body[i + 1]);
        // Two bytes per unit, in the order the byte order mark or the leading "<?" showed.
        return static_cast<char32_t>(bigEndian ? (a << 8) | b : (b << 8) | a);
    };
    size_t i = 0;
    for (; i + 1 < body.size(); i += 2) {
        char32_t c = unit(i);
        // A low surrogate must come after a high one; alone it is a fault.
        if (c >= 0xDC00 && c <= 0xDFFF)
            return encodingFault(out, out.size(),
                                 "the text is not valid UTF-16 (a surrogate without its pair)");
        if (c >= 0xD800 && c <= 0xDBFF) {
            // i + 3 < size ensures both bytes of the next unit exist; otherwise 0 fails the range
            // test. D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
            const char32_t low = i + 3 < body.size() ? unit(i + 2) : 0;
            if (low < 0xDC00 || low > 0xDFFF)
                return encodingFault(out, out.size(),
                                     "the text is not valid UTF-16 (a surrogate without its pair)");
            c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
            // Passes over the low unit already used; the loop adds the other 2.
            i += 2;
        }
        appendUtf8(out, c);
    }
    // An odd byte is left over.
    if (i < body.size())
        return encodingFault(out, out.size(), "the file ends inside a UTF-16 character");
    return std::nullopt;
}

} // namespace

std::pair<size_t, size_t> xmlLineColumn(std::string_view text, size_t offset) {
    // Offsets past the end count as the end.
    offset = std::min(offset, text.size());
    size_t line = 1, lineStart = 0;
    for (size_t i = 0; i < offset; ++i)
        if (text[i] == '\n') {
            ++line;
            lineStart = i + 1;
        }
    size_t column = 1;
    for (size_t i = lineStart; i < offset; ++i)
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80)
            ++column;
    return {line, column};
}

std::optional<XmlFault> decodeXmlBytes(std::string& bytes) {
    const std::string_view b(bytes);
    const auto startsWith = [&](std::string_view s) { return b.substr(0, s.size()) == s; };
    int utf16 = 0; // 1: little endian, 2: big endian
    size_t mark = 0;
    // A byte order mark fixes the order and is dropped; without one, "<?" written in UTF-16 is
    // recognised by its zero bytes.
    if (startsWith("\xFF\xFE")) {
        utf16 = 1;
        mark = 2;
    } else if (startsWith("\xFE\xFF")) {
        utf16 = 2;
        mark = 2;
    } else if (startsWith(std::string_view("<\0?\0", 4))) {
        utf16 = 1;
    } else if (startsWith(std::string_view("\0<\0?", 4))) {
        utf16 = 2;
    }
    if (utf16 != 0) {
        std::string text;
        if (auto fault = fromUtf16(b.substr(mark), utf16 == 2, text))
            return fault;
        // A declaration in the converted text must agree: UTF-16, UTF-8, or the byte order
        // actually found; an unknown name is refused.
        if (const auto declared = declaredEncoding(text)) {
            const Encoding e = encodingNamed(declared->name);
            const bool fits = e == Encoding::Utf16 || e == Encoding::Utf8 ||
                              (e == Encoding::Utf16Le && utf16 == 1) ||
                              (e == Encoding::Utf16Be && utf16 == 2);
            if (e == Encoding::Other)
                return encodingFault(text, declared->offset, unsupported(declared->name));
            if (!fits)
                return encodingFault(text, declared->offset,
                                     "the document is written in UTF-16 but declares the encoding \"" +
                                         std::string(declared->name) + "\"");
        }
        // From here bytes holds UTF-8 without a byte order mark.
        bytes = std::move(text);
        return std::nullopt;
    }

    // A UTF-8 byte order mark is skipped for the search and removed only when the text stays
    // UTF-8.
    const size_t bom = startsWith("\xEF\xBB\xBF") ? 3 : 0;
    const std::string_view body = b.substr(bom);
    const auto declared = declaredEncoding(body);
    // No declaration, or one naming no encoding, means UTF-8.
    const Encoding e = declared ? encodingNamed(declared->name) : Encoding::Utf8;
    switch (e) {
    case Encoding::Utf8:
        if (bom)
            bytes.erase(0, bom);
        // UTF-8 bytes are not validated here; loadXmlFile runs the grammar check next, which does.
        return std::nullopt;
    case Encoding::Utf16:
    case Encoding::Utf16Le:
    case Encoding::Utf16Be:
        // e is a UTF-16 value only when a declaration named it, so declared is set here and in the
        // next case.
        return encodingFault(body, declared->offset,
                             "the document declares the encoding \"" + std::string(declared->name) +
                                 "\" but is not written in UTF-16");
    case Encoding::Other:
        return encodingFault(body, declared->offset, unsupported(declared->name));
    case Encoding::Latin1:
    case Encoding::Windows1252:
    case Encoding::Ascii:
        break;
    }
    std::string text;
    // Leaves room for one extra byte per eight, for characters that grow when encoded.
    text.reserve(body.size() + body.size() / 8);
    for (size_t i = 0; i < body.size(); ++i) {
        const auto c = static_cast<unsigned char>(body[i]);
        if (c < 0x80) {
            text += static_cast<char>(c);
            continue;
        }
        // Latin-1 bytes, and Windows-1252 bytes from 0xA0, are their own code points.
        char32_t cp = c;
        if (e == Encoding::Ascii) {
            char hex[8];
            std::snprintf(hex, sizeof hex, "0x%02X", c);
            // The fault is placed at the end of the text converted so far.
            return encodingFault(text, text.size(), std::string("the byte ") + hex + " is not US-ASCII");
        }
        // Windows-1252 bytes 0x80 to 0x9F go through the table, indexed by the byte minus 0x80; a
        // zero entry is a byte the encoding leaves undefined.
        if (e == Encoding::Windows1252 && c < 0xA0) {
            cp = Windows1252_High[c - 0x80];
            if (cp == 0) {
                char hex[8];
                std::snprintf(hex, sizeof hex, "0x%02X", c);
                return encodingFault(text, text.size(),
                                     std::string("the byte ") + hex + " is no character in Windows-1252");
            }
        }
        appendUtf8(text, cp);
    }
    bytes = std::move(text);
    return std::nullopt;
}

std::optional<XmlFault> checkXmlDocument(std::string_view text) {
    // A new Checker per call; its views point into text only while this call runs.
    return Checker(text).run();
}

} // namespace uc::platform

/*
 * Loads an XML file into a pugixml document after this program's own decoding and well-formedness
 * check, and offers helpers that read element text and write documents back. loadXmlFile runs its
 * steps in a fixed order: read the file, convert its encoding to UTF-8, check the grammar, and
 * only then let pugixml parse, so pugixml never sees a text the check refused.
 */
#include "core/platform/xml.hpp"

#include "core/platform/text.hpp"

#include <sstream>

#include "core/platform/file_read.hpp"
#include "core/platform/xml_check.hpp"

namespace uc::platform {

XmlLoad loadXmlFile(const std::filesystem::path& path, pugi::xml_document& doc, size_t maxBytes) {
    XmlLoad result;
    // Cleared first so that every early return leaves an empty document, not one loaded before.
    doc.reset();
    FileRead file = readRegularFile(path, maxBytes);
    // A missing file returns with exists false and no error; every other outcome sets exists.
    if (file.failure == FileRead::Failure::Missing)
        return result;
    result.exists = true;
    const std::string name = path.filename().string();
    if (!file.ok()) {
        result.error = name + ": " + file.reason;
        return result;
    }
    std::string& text = file.bytes;
    // decodeXmlBytes rewrites text in place to UTF-8, so fault positions and the parse below refer
    // to the decoded text, not to the file's bytes.
    std::optional<XmlFault> fault = decodeXmlBytes(text);
    if (!fault)
        fault = checkXmlDocument(text);
    if (fault) {
        // Only the checker's NoElement kind sets this; any other fault, an encoding fault
        // included, leaves it false.
        result.noElement = fault->kind == XmlFault::Kind::NoElement;
        result.error = name + ": " + fault->reason + " at line " + std::to_string(fault->line) + ", column " +
                       std::to_string(fault->column);
        return result;
    }
    // Whitespace-only text that is an element's only child is kept, and comments, the declaration
    // and processing instructions become nodes; UTF-8 is forced because the text is already
    // converted, whatever its declaration names.
    const auto parsed = doc.load_buffer(text.data(), text.size(),
                                        pugi::parse_default | pugi::parse_ws_pcdata_single |
                                            pugi::parse_comments | pugi::parse_declaration | pugi::parse_pi,
                                        pugi::encoding_utf8);
    if (!parsed) {
        // Not expected after the check; kept so that no document is ever half read.
        const auto [line, column] =
            xmlLineColumn(text, parsed.offset < 0 ? 0 : static_cast<size_t>(parsed.offset));
        std::ostringstream msg;
        msg << name << ": " << parsed.description() << " at line " << line << ", column " << column;
        result.error = msg.str();
        doc.reset();
        return result;
    }
    result.ok = true;
    return result;
}

pugi::xml_node documentRoot(const pugi::xml_document& doc) {
    return doc.document_element();
}

std::optional<std::string> childText(const pugi::xml_node& parent, const char* name) {
    if (!parent)
        return std::nullopt;
    const pugi::xml_node child = parent.child(name);
    if (!child)
        return std::nullopt;
    return elementText(child);
}

std::optional<std::string> elementText(const pugi::xml_node& element) {
    std::string text;
    // Text and CDATA children are joined while comments and instructions are skipped:
    // <a>x<!--c-->y</a> gives "xy".
    for (pugi::xml_node n = element.first_child(); n; n = n.next_sibling()) {
        switch (n.type()) {
        case pugi::node_element:
            return std::nullopt;
        case pugi::node_pcdata:
        case pugi::node_cdata:
            text += n.value();
            break;
        default:
            break;
        }
    }
    return text;
}

Status checkXmlText(std::string_view text) {
    // Checked first so that toCodePoints below never sees a malformed byte, which it would turn
    // into a code point of its own.
    if (!isValidUtf8(text))
        return "is not valid UTF-8, which an XML document cannot hold";
    for (const char32_t cp : toCodePoints(text)) {
        if ((cp < 0x20 && cp != '\t' && cp != '\n' && cp != '\r') || cp == 0xFFFE || cp == 0xFFFF) {
            char code[16];
            std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(cp));
            return std::string(cp < 0x20 ? "holds the control character " : "holds ") + code +
                   ", which an XML document cannot hold";
        }
    }
    return {};
}

std::string xmlToString(const pugi::xml_document& doc, bool declaration, bool indent) {
    std::ostringstream out;
    unsigned flags = pugi::format_raw;
    // Indentation replaces the raw flag instead of adding to it.
    if (indent)
        flags = pugi::format_indent;
    if (!declaration)
        flags |= pugi::format_no_declaration;
    // pugixml writes tab, line feed and carriage return in attribute values as references itself,
    // and ends its own lines with a line feed: a carriage return left in the output is element text.
    doc.save(out, "\t", flags, pugi::encoding_utf8);
    const std::string written = out.str();
    // Without a carriage return the output is returned as written.
    if (written.find('\r') == std::string::npos)
        return written;
    std::string escaped;
    escaped.reserve(written.size() + 16);
    for (const char c : written) {
        if (c == '\r')
            escaped += "&#13;";
        else
            escaped += c;
    }
    return escaped;
}

} // namespace uc::platform

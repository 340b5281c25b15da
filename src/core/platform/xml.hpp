#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "core/platform/status.hpp"
#include <pugixml.hpp>

// The XML rules every reader of this program shares.
namespace uc::platform {

struct XmlLoad {
    bool exists = false;    // false: no file at the path (not an error)
    bool ok = false;        // the file was read and is a well-formed document
    bool noElement = false; // not ok only because it holds no element at all (empty, blanks, or
                            // nothing but a declaration, comments and processing instructions)
    std::string error;      // when exists && !ok: "<file>: <reason> at line L, column C", or
                            // "<file>: <reason>" when the file cannot be read ("is a FIFO, not a file")
};

// Loads a whole file: only a regular file (or a link to one) of at most `maxBytes` bytes that is a
// well-formed XML 1.0 document (as xml_check.hpp says) in a supported encoding; anything else is
// refused with an error. Whitespace-only text is kept (a value of blanks is a value).
XmlLoad loadXmlFile(const std::filesystem::path& path, pugi::xml_document& doc,
                    size_t maxBytes = 64u * 1024u * 1024u);

// The root of a document: its document element, i.e. the first top-level element, skipping an
// XML declaration, comments and processing instructions before it. Null when there is none.
pugi::xml_node documentRoot(const pugi::xml_document& doc);

// Text of an element: missing when it has child elements (its content is not plain text); an empty
// element gives the empty text.
std::optional<std::string> elementText(const pugi::xml_node& element);

// Text of the first child element of `parent` named exactly `name`. Missing when there is no such
// child, or when that child has child elements (its content is not plain text). An empty element
// gives the empty text.
std::optional<std::string> childText(const pugi::xml_node& parent, const char* name);

// Why a text cannot go into an XML document so that its reader takes it back unchanged, or nothing:
// XML 1.0 holds only well-formed UTF-8 and, of the characters, no control character below U+0020
// other than tab, line feed and carriage return, and neither U+FFFE nor U+FFFF. Every writer of a
// document refuses such a text rather than change it. For example "holds the control character
// U+0001, which an XML document cannot hold".
Status checkXmlText(std::string_view text);

// Serialises a document without indentation and without a declaration unless asked. Texts must
// have passed checkXmlText. Whatever a reader would change comes out as a character reference:
// a carriage return in element text as "&#13;" (raw, a reader takes it for a line break), and tab,
// line feed and carriage return in attribute values, which a reader would turn into blanks.
std::string xmlToString(const pugi::xml_document& doc, bool declaration = false, bool indent = false);

} // namespace uc::platform

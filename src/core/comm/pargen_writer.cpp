/*
 * Turns the window's fields into ParGen.xml text and writes it. saveParGen first runs
 * checkParGenText, then serialises with parGenXml and passes the text to writeDocument. Both the
 * check and the document come from parGenValues, so they see the same values.
 */
#include "core/comm/pargen_writer.hpp"

#include <pugixml.hpp>

#include "core/app/constants.hpp"
#include "core/platform/atomic_file.hpp"
#include "core/platform/xml.hpp"

namespace uc::comm {

std::string parGenXml(const ParGenFields& fields) {
    return parGenXml(parGenValues(fields));
}

std::string parGenXml(const std::vector<std::pair<const char*, std::string>>& values) {
    pugi::xml_document doc;
    pugi::xml_node root = doc.append_child("Par_Gen");
    // The comment is appended to the document, not to root, so it follows the root element at
    // document level.
    doc.append_child(pugi::node_comment).set_value(app::Document_Version_Comment);
    for (const auto& [key, value] : values) {
        pugi::xml_node e = root.append_child(key);
        // An empty value writes only the element, so the key still appears in the file.
        if (!value.empty())
            e.append_child(pugi::node_pcdata).set_value(value.c_str());
    }
    // One line break ends the file, after the comment.
    return platform::xmlToString(doc) + "\n";
}

platform::Status checkParGenText(const ParGenFields& fields) {
    // Checking stops at the first bad value; the message starts "ParGen.xml: the value of " plus
    // the key, followed by checkXmlText's error.
    for (const auto& [key, value] : parGenValues(fields))
        if (const platform::Status text = platform::checkXmlText(value); !text.ok())
            return std::string("ParGen.xml: the value of ") + key + " " + text.error();
    return {};
}

platform::Status saveParGen(const std::filesystem::path& path, const ParGenFields& fields,
                            platform::KeepOld keep) {
    // The check runs before anything is written, so a refused value leaves the existing file
    // untouched.
    if (platform::Status text = checkParGenText(fields); !text.ok())
        return text;
    return platform::writeDocument(path, parGenXml(fields), keep);
}

} // namespace uc::comm

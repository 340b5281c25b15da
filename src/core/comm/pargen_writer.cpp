#include "core/comm/pargen_writer.hpp"

#include <pugixml.hpp>

#include "core/app/constants.hpp"
#include "core/platform/atomic_file.hpp"
#include "core/platform/xml.hpp"

namespace uc {

std::string parGenXml(const ParGenFields& fields) {
    pugi::xml_document doc;
    pugi::xml_node root = doc.append_child("Par_Gen");
    doc.append_child(pugi::node_comment).set_value(Document_Version_Comment);
    for (const auto& [key, value] : parGenValues(fields)) {
        pugi::xml_node e = root.append_child(key);
        if (!value.empty())
            e.append_child(pugi::node_pcdata).set_value(value.c_str());
    }
    // A carriage return in a value is written as a reference: raw, a reader would take it for a
    // line break. Nothing else in the text can hold one.
    std::string out;
    for (const char c : xmlToString(doc)) {
        if (c == '\r')
            out += "&#13;";
        else
            out += c;
    }
    // One line break ends the file, after the comment.
    return out + "\n";
}

std::optional<std::string> saveParGen(const std::filesystem::path& path, const ParGenFields& fields,
                                      KeepOld keep) {
    return writeDocument(path, parGenXml(fields), keep);
}

} // namespace uc

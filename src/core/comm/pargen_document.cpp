#include "core/comm/pargen_document.hpp"

#include "core/platform/atomic_file.hpp"
#include "core/platform/xml.hpp"

namespace uc {

namespace {

// A file that holds no element at all (empty, blanks, only a declaration or a comment) reads as the
// document in which every key is missing, not as a broken one.
bool holdsNoElement(const std::filesystem::path& path) {
    const auto bytes = readFileBytes(path, 64u * 1024u * 1024u);
    if (!bytes)
        return false;
    pugi::xml_document doc;
    const auto parsed = doc.load_buffer(bytes->data(), bytes->size(),
                                        pugi::parse_default | pugi::parse_comments | pugi::parse_declaration |
                                            pugi::parse_pi);
    return parsed.status == pugi::status_no_document_element;
}

} // namespace

std::optional<std::string> ParGenDocument::get(std::string_view key) const {
    const auto it = keys.find(key);
    if (it == keys.end())
        return std::nullopt;
    return it->second;
}

ParGenLoad loadParGen(const std::filesystem::path& path) {
    ParGenLoad result;
    pugi::xml_document doc;
    const XmlLoad load = loadXmlFile(path, doc);
    result.doc.exists = load.exists;
    if (!load.exists)
        return result;
    if (!load.ok) {
        if (holdsNoElement(path))
            return result;
        result.error = load.error;
        return result;
    }
    const pugi::xml_node root = documentRoot(doc);
    for (pugi::xml_node child = root.first_child(); child; child = child.next_sibling()) {
        if (child.type() != pugi::node_element)
            continue;
        const std::string name = child.name();
        if (result.doc.keys.count(name))
            continue; // the first match wins
        result.doc.keys.emplace(name, childText(root, child.name()));
    }
    return result;
}

} // namespace uc

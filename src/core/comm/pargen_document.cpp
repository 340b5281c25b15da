#include "core/comm/pargen_document.hpp"

#include "core/platform/xml.hpp"

namespace uc::comm {

std::optional<std::string> ParGenDocument::get(std::string_view key) const {
    const auto it = keys.find(key);
    if (it == keys.end())
        return std::nullopt;
    return it->second;
}

ParGenLoad loadParGen(const std::filesystem::path& path) {
    ParGenLoad result;
    pugi::xml_document doc;
    const platform::XmlLoad load = platform::loadXmlFile(path, doc);
    result.doc.exists = load.exists;
    if (!load.exists)
        return result;
    if (!load.ok) {
        // A file that holds no element at all (empty, blanks, only a declaration or comments)
        // reads as the document in which every key is missing, not as a broken one.
        if (!load.noElement)
            result.error = load.error;
        return result;
    }
    const pugi::xml_node root = platform::documentRoot(doc);
    for (pugi::xml_node child = root.first_child(); child; child = child.next_sibling()) {
        if (child.type() != pugi::node_element)
            continue;
        // The first element of a name wins; its text is read from it directly (looking the name up
        // again from the first child would make reading grow with the square of the elements).
        const auto [key, added] = result.doc.keys.try_emplace(child.name());
        if (added)
            key->second = platform::elementText(child);
    }
    return result;
}

} // namespace uc::comm

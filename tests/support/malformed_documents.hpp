#pragma once

#include <filesystem>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "temp_dir.hpp"

// The documents of tests/data/malformed_documents/: none of them is a well-formed XML 1.0
// document the program accepts. xmllint --noout refuses each of them too, except where the
// program decides otherwise (marked below).
namespace uc::test {

struct MalformedDocument {
    const char* file;
    // Holds no element at all: ParGen.xml reads as a document in which every key is missing,
    // SNMP_Trap.xml is refused.
    bool noElement = false;
    // xmllint accepts it, the program refuses it: a document type declaration, and NUL bytes after
    // the root element (xmllint stops reading at the first NUL).
    bool xmllintAccepts = false;
};

inline const std::vector<MalformedDocument>& malformedDocuments() {
    static const std::vector<MalformedDocument> documents = {
        {"two_roots.xml"},
        {"text_after_root.xml"},
        {"bare_ampersand.xml"},
        {"undefined_entity.xml"},
        {"nul_character_reference.xml"},
        {"duplicate_attribute.xml"},
        {"lt_in_attribute.xml"},
        {"double_hyphen_in_comment.xml"},
        {"declaration_not_at_start.xml"},
        {"invalid_utf8.xml"},
        {"control_character.xml"},
        {"cdata_end_in_text.xml"},
        {"unclosed_root.xml"},
        {"mismatched_end_tag.xml"},
        {"unquoted_attribute.xml"},
        {"nested_too_deep.xml"},
        {"unknown_encoding.xml"},
        {"utf16_label_on_8_bit_text.xml"},
        {"windows1252_byte_without_character.xml"},
        {"json.xml"},
        {"ini.xml"},
        {"plain_text.xml"},
        {"nul_bytes.xml"},
        {"random_bytes.xml"},
        {"nul_after_root.xml", false, true},
        {"doctype.xml", false, true},
        {"doctype_with_entities.xml", false, true},
        {"empty.xml", true},
        {"blanks.xml", true},
        {"declaration_and_comments.xml", true},
    };
    return documents;
}

inline std::filesystem::path malformedDocumentPath(const MalformedDocument& d) {
    return testDataDir() / "malformed_documents" / d.file;
}

// "<file>: <reason> at line L, column C" somewhere in the text.
inline bool namesFileAndPosition(const std::string& text, const std::string& file) {
    const std::regex pattern(std::regex_replace(file, std::regex("\\."), "\\.") +
                             ": [^\n]+ at line [0-9]+, column [0-9]+");
    return std::regex_search(text, pattern);
}

// The names under `folder`, relative to it.
inline std::set<std::string> listing(const std::filesystem::path& folder) {
    std::set<std::string> names;
    for (const auto& e : std::filesystem::recursive_directory_iterator(folder))
        names.insert(std::filesystem::relative(e.path(), folder).string());
    return names;
}

} // namespace uc::test

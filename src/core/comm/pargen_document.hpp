#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

// Reading ParGen.xml, as every reader does it: each key is the first child element of the root
// with that exact name; an element with child elements counts as missing; a missing file or a
// document without an element reads as "every key missing".
namespace uc::comm {

// Hashes std::string and std::string_view alike, so that keys are found without a copy.
struct ParGenKeyHash {
    using is_transparent = void;
    size_t operator()(std::string_view key) const { return std::hash<std::string_view>{}(key); }
};

struct ParGenDocument {
    bool exists = false;
    // First occurrence of each child element name of the root; nullopt when that first element
    // has child elements.
    std::unordered_map<std::string, std::optional<std::string>, ParGenKeyHash, std::equal_to<>> keys;

    std::optional<std::string> get(std::string_view key) const;
};

struct ParGenLoad {
    ParGenDocument doc;
    // Set when the file exists but is not well-formed XML (or cannot be read): names the file and
    // carries the parser's message with its position. No key is read then.
    std::optional<std::string> error;
};

ParGenLoad loadParGen(const std::filesystem::path& path);

} // namespace uc::comm

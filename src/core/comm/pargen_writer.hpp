#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/comm/pargen_fields.hpp"
#include "core/platform/atomic_file.hpp"

// Writing ParGen.xml: no XML declaration, the root Par_Gen with the 42 keys in writing order and no
// indentation, then the comment "SW_VERSION = 1.200" at document level; UTF-8. Keys the previous
// file held beyond the 42 (SNMP_VER3_PRIVACY_HEX included) are not carried over.
namespace uc::comm {

// The fields must have passed checkParGenText.
std::string parGenXml(const ParGenFields& fields);
// The same document for (key, value) pairs in the order given; every value must pass checkXmlText.
std::string parGenXml(const std::vector<std::pair<const char*, std::string>>& values);

// A value the document could not give back unchanged (see checkXmlText), naming its key; or nothing.
platform::Status checkParGenText(const ParGenFields& fields);

// Writes the document atomically; a value checkParGenText names is refused, nothing written. A
// read-only file is never replaced; one that could not be read is first kept as ParGen.xml.bad when
// `keep` says so (failing that, it is not replaced). Returns the error message for a person (naming
// the file), or nothing on success.
platform::Status saveParGen(const std::filesystem::path& path, const ParGenFields& fields,
                            platform::KeepOld keep = platform::KeepOld::No);

} // namespace uc::comm

#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/comm/pargen_document.hpp"
#include "core/platform/status.hpp"

// The GSDML file: a fixed device description in which only the sizes of the input and output
// data and the station name vary.
namespace uc::generators {

// String-table entries of the GSDML step's messages.
inline constexpr int Entry_Gsdml_Overwrite = 196; // the question before a file is replaced
inline constexpr int Entry_Gsdml_Not_Written = 1156;

struct GsdmlValues {
    int32_t nbIn = 1024;
    int32_t nbOut = 1024;
    std::string stationName = "SERIAL";
};

// PROFINET_NB_IN and PROFINET_NB_OUT through the shared number conversion (1024 when missing or not
// a number); PROFINET_NAME_STA as stored, "SERIAL" when missing, empty or only blanks.
GsdmlValues gsdmlValuesFrom(const comm::ParGenDocument& doc);

// The station name as attribute text: & < > " ' as entity references and every character beyond
// ASCII as a numeric character reference, so the file reads the same as UTF-8 or as ISO-8859-1.
// Tab, line feed and carriage return become references too (an attribute would fold them into
// blanks); a character XML does not allow at all becomes U+FFFD.
std::string escapeGsdmlAttribute(std::string_view text);

// The 167 lines of the document, without line ends.
std::vector<std::string> gsdmlLines(const GsdmlValues& values);

// The file's bytes: UTF-8 byte-order mark, then every line ended by CR LF.
std::string gsdmlBytes(const GsdmlValues& values);

// Reads ParGen.xml (a missing file gives the defaults) and writes the GSDML file atomically.
// Returns the error for a person (malformed ParGen.xml, failed write); nothing is written then.
platform::Status writeGsdmlFile(const std::filesystem::path& parGenFile, const std::filesystem::path& target);

} // namespace uc::generators

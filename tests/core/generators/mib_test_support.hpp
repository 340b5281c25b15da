/*
 * Builds SNMP trap XML documents from row strings and splits written module bytes into lines for
 * the MIB tests. readRow makes one row with a fixed community name, trapDocument puts read and
 * write rows into their two tables, and splitLines expects CR LF after every line.
 */
#pragma once

// Trap documents and module lines for the MIB writer's tests and the mib command's.
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace uc::test {

inline std::string readRow(const std::string& enable, const std::string& type,
                           const std::string& description) {
    return "<row Enable=\"" + enable + "\" Community_Name=\"public\" Type=\"" + type + "\" Description=\"" +
           description + "\"/>";
}

inline std::string trapDocument(const std::string& readRows, const std::string& writeRows) {
    return "<SNMP_Trap><SNMP_Trap_Read>" + readRows + "</SNMP_Trap_Read><SNMP_Trap_Write>" + writeRows +
           "</SNMP_Trap_Write></SNMP_Trap><!--SW_VERSION = 1.200-->";
}

inline std::vector<std::string> splitLines(const std::string& bytes) {
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t end; (end = bytes.find("\r\n", start)) != std::string::npos; start = end + 2)
        lines.push_back(bytes.substr(start, end - start));
    // Bytes after the last CR LF are not returned as a line; this check reports them instead.
    EXPECT_EQ(start, bytes.size()) << "the last line must end with CR LF";
    return lines;
}

} // namespace uc::test

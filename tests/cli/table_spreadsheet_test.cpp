// The export as a real spreadsheet program sees it: Gnumeric's ssconvert turns the CSV file into a
// workbook and back, and the table it saves imports without a problem. The fixture holds text a
// spreadsheet likes to turn into numbers, dates, truth values or formulas.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "cli_run.hpp"
#include "core/snmp/trap_csv.hpp"
#include "core/snmp/trap_table.hpp"
#include "temp_dir.hpp"

namespace {

namespace fs = std::filesystem;
namespace snmp = uc::snmp;
using uc::test::runCliInProcess;

bool haveSsconvert() {
    return std::system("command -v ssconvert >/dev/null 2>&1") == 0;
}

// Converts `from` to `to` by their extensions; quiet.
void ssconvert(const fs::path& from, const fs::path& to) {
    const std::string command = "ssconvert '" + from.string() + "' '" + to.string() + "' >/dev/null 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
}

// The cells of a CSV file as a spreadsheet shows them: the records with ="text" taken as the text.
std::vector<std::vector<std::string>> shownCells(const std::string& bytes) {
    const std::string text = snmp::decodeCsvBytes(bytes);
    const snmp::DelimitedParse parse = snmp::parseDelimited(text, ',');
    EXPECT_FALSE(parse.error);
    std::vector<std::vector<std::string>> cells;
    for (const snmp::DelimitedRecord& r : parse.records) {
        std::vector<std::string> row;
        for (const std::string& f : r.fields) {
            if (f.size() >= 3 && f.rfind("=\"", 0) == 0 && f.back() == '"') {
                std::string inner = f.substr(2, f.size() - 3);
                for (size_t at = inner.find("\"\""); at != std::string::npos; at = inner.find("\"\"", at + 1))
                    inner.erase(at, 1);
                row.push_back(inner);
            } else {
                row.push_back(f);
            }
        }
        cells.push_back(row);
    }
    return cells;
}

TEST(CliTableSpreadsheet, GnumericKeepsTheCellsAndItsCsvImportsCleanly) {
    if (!haveSsconvert())
        GTEST_SKIP() << "ssconvert (Debian package gnumeric) is not installed: the spreadsheet round trip is "
                        "not checked";
    uc::test::TempDir dir;
    const fs::path project = dir / "project";
    const fs::path fresh = dir / "fresh";
    fs::create_directories(project);
    fs::create_directories(fresh);
    fs::copy_file(uc::test::testDataDir() / "table_spreadsheet" / "SNMP_Trap.xml", project / "SNMP_Trap.xml");
    const snmp::TrapEditorLoad original = snmp::loadTrapTables(project / "SNMP_Trap.xml");
    ASSERT_FALSE(original.error);

    for (const std::string table : {"--read", "--write"}) {
        SCOPED_TRACE(table);
        const fs::path csv = dir / ("export" + table + ".csv");
        const fs::path xlsx = dir / ("export" + table + ".xlsx");
        const fs::path saved = dir / ("saved" + table + ".csv");
        ASSERT_EQ(runCliInProcess({"table", "export", project.string(), table, "-o", csv.string()}).code, 0);
        ssconvert(csv, xlsx);
        ssconvert(xlsx, saved);

        // The workbook holds the same cells: the text itself, leading zeros, slashes, blanks and all.
        const std::string savedBytes = uc::test::readFile(saved);
        EXPECT_EQ(shownCells(savedBytes), shownCells(uc::test::readFile(csv))) << savedBytes;
        EXPECT_NE(savedBytes.find(",0123,"), std::string::npos) << savedBytes;

        const uc::test::CliRun imported =
            runCliInProcess({"table", "import", fresh.string(), table, saved.string()});
        ASSERT_EQ(imported.code, 0) << imported.err;
        EXPECT_EQ(imported.err, "");
    }
    const snmp::TrapEditorLoad back = snmp::loadTrapTables(fresh / "SNMP_Trap.xml");
    EXPECT_EQ(back.read.rows, original.read.rows);
    EXPECT_EQ(back.write.rows, original.write.rows);
    EXPECT_EQ(back.read.cell(3, snmp::ReadColumn::Mnemonic), "  leading blanks");
    EXPECT_EQ(back.write.cell(2, snmp::WriteColumn::Mnemonic), "  1e5");
}

} // namespace

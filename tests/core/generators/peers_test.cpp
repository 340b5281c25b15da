// Generated files checked by real peers: net-snmp's snmptranslate and libsmi's smilint load the MIB
// module, xmllint parses the GSDML file. A test is skipped only when its tool is not installed.
#include <gtest/gtest.h>

#include <cstdio>

#include "core/generators/gsdml_writer.hpp"
#include "core/generators/mib_objects.hpp"
#include "core/generators/mib_writer.hpp"
#include "support/temp_dir.hpp"

namespace fs = std::filesystem;
using namespace uc;

namespace {

// Asks the shell's command -v whether the tool can be found, discarding its output; only exit
// status zero counts as installed. The name goes into the command unquoted, so it has to be a
// plain word.
bool haveTool(const char* name) {
    return std::system((std::string("command -v ") + name + " >/dev/null 2>&1").c_str()) == 0;
}

// status stays -1 when popen fails, so a run that never started cannot pass a check expecting 0.
// output holds only the child's standard output; each command redirects its own stderr.
struct ToolRun {
    int status = -1;
    std::string output;
};

// Runs the command through the shell, reads its standard output in 4096-byte chunks until end of
// file, and returns that output with pclose's result as the status.
ToolRun runShell(const std::string& command) {
    ToolRun run;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return run;
    char buf[4096];
    for (size_t n; (n = fread(buf, 1, sizeof buf, pipe)) > 0;)
        run.output.append(buf, n);
    // pclose waits for the child and returns a wait status, not a plain exit code; the tests only
    // compare it with zero.
    run.status = pclose(pipe);
    return run;
}

// Single quotes keep a path with blanks in it as one shell word.
std::string quoted(const fs::path& p) {
    return "'" + p.string() + "'";
}

// The modules to load: no rows; the rows fixture (both tables, empty descriptions among them); and
// a larger one with mixed rows.
std::vector<std::pair<std::string, generators::MibRows>> modules() {
    std::vector<std::pair<std::string, generators::MibRows>> result;
    // The empty tables give the smallest module, with no row objects and no notifications.
    result.emplace_back("no rows", generators::MibRows{});
    {
        // The fixture is read the same way the program reads a settings file, and mibRowsFrom
        // turns its document into rows.
        const snmp::TrapLoad load = snmp::loadSnmpTrap(test::testDataDir() / "mib_rows" / "SNMP_Trap.xml");
        EXPECT_FALSE(load.error);
        result.emplace_back("rows fixture", generators::mibRowsFrom(load.doc));
    }
    generators::MibRows many;
    for (size_t i = 1; i <= 40; ++i) {
        // For i = 1..40, a read description is empty on multiples of 3 (i = 3 gives ""), otherwise
        // "in" plus i; the write one is empty on multiples of 4 (i = 4). The flag is set on even i
        // for read rows and on odd i for write rows, and i is the third field.
        many.read.push_back({i % 3 == 0 ? "" : "in" + std::to_string(i), i % 2 == 0, i});
        many.write.push_back({i % 4 == 0 ? "" : "out" + std::to_string(i), i % 2 == 1, i});
    }
    result.emplace_back("40 rows a table", many);
    // checkMibRows gives no value when the rows are acceptable, so the peers only see modules the
    // writer would accept.
    for (const auto& [label, rows] : result)
        EXPECT_FALSE(generators::checkMibRows(rows)) << label;
    return result;
}

// Every descriptor of the module with the numeric object identifier it must resolve to.
std::vector<std::pair<std::string, std::string>> expectedOids(const generators::MibRows& rows) {
    // Every expected OID is built on this prefix, and the order of this list is the order in which
    // snmptranslate's output lines are compared.
    const std::string e = ".1.3.6.1.4.1.32473";
    std::vector<std::pair<std::string, std::string>> oids = {
        {"identity", e + ".2"},        {"korvan", e},
        {"gateway", e + ".1"},         {"application", e + ".1.1"},
        {"data", e + ".1.1.1"},        {"hellostring", e + ".1.1.1.1"},
        {"countin", e + ".1.1.1.2"},   {"countout", e + ".1.1.1.3"},
        {"bufferin", e + ".1.1.1.4"},  {"bufferinval", e + ".1.1.1.4.9"},
        {"bufferout", e + ".1.1.1.5"}, {"bufferoutval", e + ".1.1.1.5.9"},
        {"traps", e + ".1.1.2"},       {"trapsval", e + ".1.1.2.1"},
    };
    // Eight block nodes sit under each buffer: k = 1..8 gives .4.1 to .4.8 and .5.1 to .5.8, next
    // to the value node 9.
    for (int k = 1; k <= 8; ++k) {
        oids.emplace_back("bufferinblk" + std::to_string(k), e + ".1.1.1.4." + std::to_string(k));
        oids.emplace_back("bufferoutblk" + std::to_string(k), e + ".1.1.1.5." + std::to_string(k));
    }
    // Read row n (counted from 1) gets its descriptor at .1.1.1.4.9.n and a notification trapvaln
    // at .1.1.2.1.n. For example, the second read row resolves to .1.1.1.4.9.2 and trapval2 to
    // .1.1.2.1.2. Write rows get no notification.
    for (size_t n = 1; n <= rows.read.size(); ++n) {
        oids.emplace_back(generators::mibDescriptor(generators::MibTable::Read, rows.read[n - 1], n),
                          e + ".1.1.1.4.9." + std::to_string(n));
        oids.emplace_back("trapval" + std::to_string(n), e + ".1.1.2.1." + std::to_string(n));
    }
    for (size_t n = 1; n <= rows.write.size(); ++n)
        oids.emplace_back(generators::mibDescriptor(generators::MibTable::Write, rows.write[n - 1], n),
                          e + ".1.1.1.5.9." + std::to_string(n));
    return oids;
}

TEST(MibPeers, NetSnmpResolvesEveryObjectAndNotification) {
    if (!haveTool("snmptranslate"))
        GTEST_SKIP() << "snmptranslate (package snmp) is not installed";
    for (const auto& [label, rows] : modules()) {
        test::TempDir dir;
        test::writeFile(dir / "gateway.mib", generators::mibBytes(rows));
        const auto oids = expectedOids(rows);
        // MIBDIRS names the shared SMI modules and then the temporary folder, so GATEWAY's imports
        // resolve. -m GATEWAY loads the module and -On prints numeric OIDs.
        std::string command = "MIBDIRS=" + quoted(test::smiModulesDir()) + ":" + quoted(dir.path()) +
                              " snmptranslate -m GATEWAY -On";
        // Each name carries the GATEWAY:: qualifier, so an object of the same name in another
        // module cannot answer for it.
        for (const auto& [name, oid] : oids)
            command += " GATEWAY::" + name;
        // stderr goes to a file so it cannot mix with the OID lines, yet it can still be shown
        // when the counts differ.
        command += " 2>" + quoted(dir / "stderr.txt");
        const ToolRun run = runShell(command);
        std::vector<std::string> got;
        size_t start = 0;
        // Splits stdout at each newline and skips empty lines, so got[i] lines up with oids[i].
        for (size_t end; (end = run.output.find('\n', start)) != std::string::npos; start = end + 1)
            if (end > start)
                got.push_back(run.output.substr(start, end - start));
        // ASSERT ends this test here, so the loop below never indexes past the end of got.
        ASSERT_EQ(got.size(), oids.size()) << label << "\n"
                                           << run.output << test::readFile(dir / "stderr.txt");
        for (size_t i = 0; i < oids.size(); ++i)
            EXPECT_EQ(got[i], oids[i].second) << label << ": " << oids[i].first;
        // snmptranslate exits nonzero when any name failed, even if the printed lines happened to
        // match.
        EXPECT_EQ(run.status, 0) << label;
    }
}

// The programs that serve and query the objects number them with mibObjects: net-snmp, reading the
// generated module, gives every object's name the same OID.
TEST(MibPeers, ObjectListNumbersAsNetSnmpReadsTheModule) {
    if (!haveTool("snmptranslate"))
        GTEST_SKIP() << "snmptranslate (package snmp) is not installed";
    for (const auto& [label, rows] : modules()) {
        test::TempDir dir;
        test::writeFile(dir / "gateway.mib", generators::mibBytes(rows));
        const auto objects = generators::mibObjects(rows);
        // The 16 are the eight block objects under each of the two buffers. With 40 rows in each
        // table this gives 3 + 16 + 40 + 40 = 99 objects.
        EXPECT_EQ(objects.size(), 3 + 16 + rows.read.size() + rows.write.size()) << label;
        std::string command = "MIBDIRS=" + quoted(test::smiModulesDir()) + ":" + quoted(dir.path()) +
                              " snmptranslate -m GATEWAY -On";
        std::string expected;
        for (const auto& object : objects) {
            command += " GATEWAY::" + object.name;
            // The leading dot is added here because -On prints one.
            expected += "." + generators::oidText(object.oid) + "\n";
        }
        // Notifications and the identity are not in mibObjects, so they are added through
        // mibTrapOid and mibIdentityOid, and those helpers are checked too.
        for (size_t n = 1; n <= rows.read.size(); ++n) {
            command += " GATEWAY::trapval" + std::to_string(n);
            expected += "." + generators::oidText(generators::mibTrapOid(n)) + "\n";
        }
        command += " GATEWAY::identity";
        expected += "." + generators::oidText(generators::mibIdentityOid()) + "\n";
        std::string got; // one OID a line, blank lines between them left out
        // With 2>&1 any error text ends up in got and fails the comparison. The filter drops a
        // newline at the start or right after another newline.
        for (const char c : runShell(command + " 2>&1").output)
            if (c != '\n' || (!got.empty() && got.back() != '\n'))
                got += c;
        EXPECT_EQ(got, expected) << label;
    }
}

TEST(MibObjects, OidTextReadsBack) {
    // A leading dot is accepted; the bad inputs cover empty text, a lone dot, a single arc, an
    // empty arc, a trailing dot, a non-digit and an arc too long to hold.
    EXPECT_EQ(generators::parseOid(".1.3.6.1.4.1.32473.1.1.1.4.9.1"),
              (generators::Oid{1, 3, 6, 1, 4, 1, 32473, 1, 1, 1, 4, 9, 1}));
    for (const char* bad : {"", ".", "1", "1..3", "1.3.", "1.a.3", "1.3.99999999999"})
        EXPECT_FALSE(generators::parseOid(bad)) << bad;
}

// The words the row check refuses are those net-snmp cannot load as a name; words it lets through
// load. Each row's description is a candidate; a module of one row is loaded for each.
TEST(MibPeers, NetSnmpRefusesExactlyTheKeywordsTheCheckRefuses) {
    if (!haveTool("snmptranslate"))
        GTEST_SKIP() << "snmptranslate (package snmp) is not installed";
    for (const char* word :
         {"current", "deprecated", "obsolete", "mandatory", "optional", "integer", "sequence", "size",
          "object", "syntax", "status", "description", "begin", "end", "from", "of"}) {
        generators::MibRows rows;
        // The word becomes the read descriptor of row 1, so a module that loads resolves it to
        // .1.1.1.4.9.1.
        rows.read.push_back({word, true, 1});
        const bool refused = generators::checkMibRows(rows).has_value();
        // For each word, the row check's verdict must agree with isMibKeyword.
        EXPECT_EQ(refused, generators::isMibKeyword(word)) << word;
        test::TempDir dir;
        test::writeFile(dir / "gateway.mib", generators::mibBytes(rows));
        const ToolRun run = runShell("MIBDIRS=" + quoted(test::smiModulesDir()) + ":" + quoted(dir.path()) +
                                     " snmptranslate -m GATEWAY -On GATEWAY::" + word + " 2>&1");
        // It counts as loaded only on a clean exit with exactly that one OID printed. Error text
        // merged by 2>&1 makes the output differ.
        const bool loads = run.status == 0 && run.output == ".1.3.6.1.4.1.32473.1.1.1.4.9.1\n";
        EXPECT_EQ(loads, !refused) << word << "\n" << run.output;
    }
}

TEST(MibPeers, SmilintFindsNothingToReport) {
    if (!haveTool("smilint"))
        GTEST_SKIP() << "smilint (package smitools) is not installed";
    for (const auto& [label, rows] : modules()) {
        test::TempDir dir;
        test::writeFile(dir / "gateway.mib", generators::mibBytes(rows));
        // SMIPATH is libsmi's module search path, set up like MIBDIRS above. -l 3 sets the report
        // level, and any output at all fails the test.
        const ToolRun run = runShell("SMIPATH=" + quoted(test::smiModulesDir()) + ":" + quoted(dir.path()) +
                                     " smilint -l 3 " + quoted(dir / "gateway.mib") + " 2>&1");
        EXPECT_EQ(run.status, 0) << label;
        EXPECT_EQ(run.output, "") << label;
    }
}

TEST(MibPeers, SmilintSeesABrokenModule) {
    // Guards the test above: the same call does report a module that is wrong.
    if (!haveTool("smilint"))
        GTEST_SKIP() << "smilint (package smitools) is not installed";
    test::TempDir dir;
    generators::MibRows rows;
    // An object descriptor with a capital first letter breaks SMI naming rules, so smilint has
    // something to report at this level.
    rows.read.push_back({"Bad", true, 1});
    test::writeFile(dir / "gateway.mib", generators::mibBytes(rows));
    const ToolRun run = runShell("SMIPATH=" + quoted(test::smiModulesDir()) + ":" + quoted(dir.path()) +
                                 " smilint -l 3 " + quoted(dir / "gateway.mib") + " 2>&1");
    EXPECT_NE(run.output, "");
}

TEST(GsdmlPeers, XmllintAcceptsEveryGeneratedFile) {
    if (!haveTool("xmllint"))
        GTEST_SKIP() << "xmllint (package libxml2-utils) is not installed";
    // The cases are default values, plain ones, the int bounds -1 and 2147483647 with a station
    // name full of XML special and non-ASCII characters, and a name holding a tab, a control byte
    // and comment and CDATA end markers.
    const generators::GsdmlValues cases[] = {
        {},
        {32, 64, "plc-gateway"},
        {-1, 2147483647, " a&b <c> \"d\" 'e' caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80 "},
        {1, 1, "tab\there\x01 --> <!-- ]]>"},
    };
    test::TempDir dir;
    int n = 0;
    for (const generators::GsdmlValues& v : cases) {
        // Numbered names keep each case in its own file in the one folder.
        const fs::path file = dir / ("gsdml" + std::to_string(++n) + ".xml");
        test::writeFile(file, generators::gsdmlBytes(v));
        const ToolRun run = runShell("xmllint --noout " + quoted(file) + " 2>&1");
        EXPECT_EQ(run.status, 0) << v.stationName << "\n" << run.output;
        EXPECT_EQ(run.output, "") << v.stationName;
    }
    // The checked-in expected.xml of every test data folder whose name starts with gsdml_ is
    // parsed too; rfind at position 0 tests the prefix.
    for (const auto& entry : fs::directory_iterator(test::testDataDir())) {
        if (entry.path().filename().string().rfind("gsdml_", 0) != 0)
            continue;
        const ToolRun run = runShell("xmllint --noout " + quoted(entry.path() / "expected.xml") + " 2>&1");
        EXPECT_EQ(run.status, 0) << entry.path() << "\n" << run.output;
    }
}

} // namespace

/*
 * Runs each malformed document from the shared fixture list through check, compile and the
 * generator that reads the role, once placed as ParGen.xml and once as SNMP_Trap.xml, each in a
 * fresh temporary project with an empty output folder. A refused document must make every command
 * exit 1 with an error naming the file and a position, and must leave nothing but the document in
 * the project and nothing in the output folder. The one accepted case is a ParGen.xml with no
 * element, where all three commands exit 0. In both cases the document's bytes must be unchanged
 * after the runs.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "cli_run.hpp"
#include "malformed_documents.hpp"
#include "temp_dir.hpp"

namespace {

namespace fs = std::filesystem;
using uc::test::CliRun;
using uc::test::listing;
using uc::test::MalformedDocument;
using uc::test::malformedDocuments;
using uc::test::namesFileAndPosition;
using uc::test::TempDir;

// check, compile, gsdml and mib on a project whose ParGen.xml or SNMP_Trap.xml is the document.
TEST(MalformedDocuments, EveryCommandRefusesAndWritesNothing) {
    for (const MalformedDocument& d : malformedDocuments()) {
        // The braced list holds character pointers, so each role is copied into a string that the
        // traces and path joins below can use.
        for (const std::string role : {"ParGen.xml", "SNMP_Trap.xml"}) {
            SCOPED_TRACE(std::string(d.file) + " as " + role);
            TempDir dir;
            const fs::path project = dir / "P";
            const fs::path out = dir / "out";
            fs::create_directories(project);
            fs::create_directories(out);
            fs::copy_file(uc::test::malformedDocumentPath(d), project / role);
            // Kept so that, after all three commands, the document can be shown to be unchanged
            // whatever their exit codes were.
            const std::string before = uc::test::readFile(project / role);
            // A ParGen.xml without any element reads as one in which every key is missing.
            const bool refused = !(d.noElement && role == "ParGen.xml");

            CliRun r = uc::test::runCliInProcess({"check", project.string()});
            if (refused) {
                EXPECT_EQ(r.code, 1);
                EXPECT_EQ(r.out, "");
                EXPECT_TRUE(namesFileAndPosition(r.err, role)) << r.err;
            } else {
                EXPECT_EQ(r.code, 0) << r.err;
            }

            r = uc::test::runCliInProcess({"compile", project.string()});
            EXPECT_EQ(r.code, refused ? 1 : 0) << r.err;
            if (refused) {
                EXPECT_TRUE(namesFileAndPosition(r.err, role)) << r.err;
            }

            // gsdml reads ParGen.xml and mib reads SNMP_Trap.xml, so each role goes to the
            // generator that consumes it; gsdml is given its date explicitly.
            if (role == "ParGen.xml")
                r = uc::test::runCliInProcess(
                    {"gsdml", project.string(), "-o", out.string(), "--date", "20250102"});
            else
                r = uc::test::runCliInProcess({"mib", project.string(), "-o", (out / "module.mib").string()});
            EXPECT_EQ(r.code, refused ? 1 : 0) << r.err;

            EXPECT_EQ(uc::test::readFile(project / role), before);
            if (refused) {
                EXPECT_TRUE(namesFileAndPosition(r.err, role)) << r.err;
                // Only the document itself may remain in the project, so no command left a build
                // folder or a partial file beside it.
                EXPECT_EQ(listing(project), std::set<std::string>{role});
                EXPECT_TRUE(listing(out).empty());
            }
        }
    }
}

} // namespace

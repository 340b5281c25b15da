#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "core/comm/pargen_document.hpp"
#include "core/preflight/data_area.hpp"
#include "core/preflight/rules.hpp"
#include "core/snmp/snmp_trap_document.hpp"

// The pre-flight check of a project: every rule of the rule table run on its two documents.
namespace uc::preflight {

struct ProjectLoad {
    comm::ParGenLoad parGen;
    snmp::TrapLoad trap;
    // Set when the folder is missing or a document cannot be read; names the file and the fault.
    std::optional<std::string> error;
};

// Reads ParGen.xml and SNMP_Trap.xml of a project folder as the image compiler reads them.
ProjectLoad loadProject(const std::filesystem::path& projectDir);

// The findings on two loaded documents: ParGen.xml first (the window's OK check, the station
// name, the PROFINET side, the SNMP side, the SNMP agent), then SNMP_Trap.xml (the editor's OK
// check, then the read rows and the write rows, each row's findings in rule order). A load that
// carries an error is not looked at: the caller reports that error.
std::vector<Finding> lintDocuments(const comm::ParGenLoad& parGen, const snmp::TrapLoad& trap);

bool hasErrors(const std::vector<Finding>& findings);

} // namespace uc::preflight

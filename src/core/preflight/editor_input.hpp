#pragma once

#include "core/comm/pargen_document.hpp"
#include "core/comm/pargen_fields.hpp"
#include "core/snmp/snmp_trap_document.hpp"
#include "core/snmp/trap_table.hpp"

// What the check reads, made from what the windows hold before they save: the SNMP access
// editor's two grids as the document they would write.
namespace uc::preflight {

// The tables as SNMP_Trap.xml rows: row n of a grid is row n of its section, so findings and map
// rows name the grid's row numbers. A row without a community name, which OK does not write,
// counts as disabled.
snmp::TrapLoad trapLoadOf(const snmp::TrapTable& read, const snmp::TrapTable& write);

// Set Communication's fields as the ParGen.xml that OK would write.
comm::ParGenLoad parGenLoadOf(const comm::ParGenFields& fields);

// The grid column (1 to the last) of a row attribute in a table of `kind`; 0 for an unknown name.
int attributeColumn(snmp::TrapKind kind, std::string_view name);

} // namespace uc::preflight

#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/generators/mib_writer.hpp"

// The objects of the MIB module as mibLines numbers them, for the programs that serve or query
// them (the simulated converter's agent, uc51820-cli snmp, the monitor). Every object is a scalar:
// its instance is its OID followed by 0.
namespace uc::generators {

using Oid = std::vector<uint32_t>;

enum class MibObjectKind {
    HelloString, // data 1: the system name
    CountIn,     // data 2: read records in use
    CountOut,    // data 3: write records in use
    Block,       // bufferinblkK / bufferoutblkK: 128 bytes of the table's array
    Record,      // the row's object
};

struct MibObject {
    std::string name;
    Oid oid;
    MibObjectKind kind = MibObjectKind::Record;
    MibTable table = MibTable::Read; // Block and Record
    size_t number = 0; // the block (1-8) or the record (1-based, its row among the enabled ones)
    bool isInt = false;
};

inline constexpr size_t Mib_Blocks = 8;
inline constexpr size_t Mib_Block_Bytes = 128;

Oid mibEnterpriseOid();                             // enterprises.32473
Oid mibIdentityOid();                               // the module identity, the converter's sysObjectID
Oid mibDataOid();                                   // the subtree of every object
Oid mibTrapOid(size_t n);                           // trapvalN, the notification of read row n
std::string oidText(const Oid& oid);                // "1.3.6.1..."
std::optional<Oid> parseOid(std::string_view text); // digits and dots, a leading dot allowed

// Every object of the module in OID order: the fixed objects, then the blocks and records of the
// read table, then those of the write table.
std::vector<MibObject> mibObjects(const MibRows& rows);

} // namespace uc::generators

#pragma once

#include <optional>

#include "core/comm/pargen_fields.hpp"

namespace uc::comm {

// The checks of the communication settings window, in their fixed order: the PROFINET address,
// mask and (while its GATEWAY box is ticked) gateway octets 0 to 255, the port 34964, the byte
// counts 1 to 1023, then the same octets of the SNMP side, and with version 3 and Auth Priv a
// privacy pass phrase of at most 15 characters once surrounding blanks are removed.
// Gives the string-table entry of the first failing check's message, or nothing when all pass.
std::optional<int> Controllo_Dati(const ParGenFields& fields);

} // namespace uc::comm

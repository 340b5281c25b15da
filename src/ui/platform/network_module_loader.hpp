#pragma once

#include <QString>

#include "network/network_module.hpp"

namespace uc::ui {

// The network module, loaded on the first call from the executable's folder when it is there (a
// portable workspace), else from <executable folder>/../lib/uc51820/modules, and kept until the process ends.
// Nothing when it cannot be loaded; `error` then names the file and the reason.
network::Module* networkModule(QString* error = nullptr);

} // namespace uc::ui

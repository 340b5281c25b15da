#pragma once

#include <QString>

#include "network/network_module.hpp"

namespace uc::ui {

// The network module of this installation, loaded on the first call from
// <executable folder>/../lib/uc51820/modules and kept until the process ends. Nothing when it cannot
// be loaded; `error` then names the file and the reason.
network::Module* networkModule(QString* error = nullptr);

} // namespace uc::ui

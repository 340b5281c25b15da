#pragma once

#include <QPushButton>
#include <QTabWidget>
#include <memory>

#include "support/widgets.hpp"
#include "support/window_checks.hpp"
#include "ui/app/soft_options_window.hpp"
#include "ui/device/boot_tcp_window.hpp"

// Windows brought into the states the window-wide checks walk through.
namespace uc::test {

template <class W> std::unique_ptr<QWidget> plainWindow(ui::AppContext& ctx) {
    return std::make_unique<W>(ctx);
}

// The Ethernet update window on its options page, after a ping that found the device.
inline std::unique_ptr<QWidget> updateOptionsPage(ui::AppContext& ctx) {
    auto w = std::make_unique<ui::TFBootTCP>(ctx);
    settle(w.get());
    child<QPushButton>(*w, "Btn_Ping")->click();
    child<QPushButton>(*w, "Btn_Next")->click();
    return w;
}

inline std::unique_ptr<QWidget> optionsConnectionPage(ui::AppContext& ctx) {
    auto w = std::make_unique<ui::TFSoftOptions>(ctx);
    settle(w.get());
    child<QTabWidget>(*w, "PC_Options")->setCurrentWidget(child<QWidget>(*w, "TS_Con_Options"));
    return w;
}

} // namespace uc::test

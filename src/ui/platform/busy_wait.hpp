#pragma once

#include <chrono>
#include <functional>

#include "ui/platform/services.hpp"

namespace uc::ui {

// A busy cursor for as long as it lives.
class BusyCursor {
public:
    BusyCursor();
    ~BusyCursor();
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;
};

// Waits until `done` returns true or `limit` has passed, checking every `step`. Meanwhile the
// windows keep painting but take no input (user input is not handled), and a busy cursor shows.
// Returns true when `done` became true.
bool waitKeepingWindowsPainted(Clock& clock, const std::function<bool()>& done,
                               std::chrono::milliseconds limit,
                               std::chrono::milliseconds step = std::chrono::milliseconds(10));

} // namespace uc::ui

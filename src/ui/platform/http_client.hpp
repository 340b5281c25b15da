#pragma once

#include <chrono>

#include "ui/platform/services.hpp"

namespace uc::ui {

// HTTP GET with Qt's network client: no cookies, the browser's Accept header, time limits for
// connecting and reading, and a cap on the body. Waits keeping the windows painted.
class QtHttpClient final : public HttpClient {
public:
    std::optional<QByteArray> get(const QString& url) override;

    std::chrono::milliseconds connectTimeout{5000};
    std::chrono::milliseconds readTimeout{5000};
    qint64 maxBody = 64 * 1024;
};

} // namespace uc::ui

#include "ui/platform/http_client.hpp"

// Placeholder until the update check is built.
namespace uc::ui {

std::optional<QByteArray> QtHttpClient::get(const QString&) { return std::nullopt; }

} // namespace uc::ui

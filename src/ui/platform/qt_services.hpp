#pragma once

#include <QPointer>

#include "core/i18n/string_table.hpp"
#include "ui/platform/services.hpp"

// The production seams: Qt's message boxes and file dialog, the desktop's browser, real
// processes, Qt's network client and the steady clock.
namespace uc::ui {

class QtPrompts final : public Prompts {
public:
    // The boxes' titles come from `strings` (English without one).
    explicit QtPrompts(const i18n::StringTable* strings = nullptr) : m_strings(strings) {}
    void error(QWidget* parent, const QString& text) override;
    void information(QWidget* parent, const QString& text) override;
    bool question(QWidget* parent, const QString& text) override;
    std::optional<QString> saveFileName(QWidget* parent, const SaveRequest& request) override;
    std::optional<QString> openFileName(QWidget* parent, const SaveRequest& request) override;

private:
    QString title(int entry, const char* english) const;
    const i18n::StringTable* m_strings;
};

class DesktopBrowser final : public Browser {
public:
    void open(const QString& url) override;
};

// Starts programs with QProcess. Each belongs to `owner` (the application object when none is
// given) until it ends.
class ProcessLauncher final : public Launcher {
public:
    explicit ProcessLauncher(QObject* owner = nullptr);
    std::unique_ptr<Handle> start(const QString& program, const QString& arguments, bool hidden,
                                  const QString& workingFolder) override;

private:
    QPointer<QObject> m_owner;
};

class SteadyClock final : public Clock {
public:
    std::chrono::milliseconds now() override;
    void sleep(std::chrono::milliseconds d) override;
};

} // namespace uc::ui

#pragma once

#include <QDialog>
#include <QPushButton>
#include <chrono>
#include <memory>

#include "ui/app/start_program.hpp"
#include "ui/device/device_read.hpp"
#include "ui/platform/app_context.hpp"

namespace uc::ui {

namespace Ui {
class TFBootTCP;
}

// The Ethernet update window: proves by ping that the converter answers, lets the user choose what
// is written, writes the update job and runs the update tool. Two pages on one form.
class TFBootTCP : public QDialog {
    Q_OBJECT
public:
    explicit TFBootTCP(AppContext& ctx, QWidget* parent = nullptr);
    ~TFBootTCP() override;
    void Set_Lang();

    // Tests: a shorter wait for the update tool.
    void setToolWaitLimit(std::chrono::milliseconds limit) { m_toolWaitLimit = limit; }
    // Tests: the read-back's time-out and attempts.
    void setReadSettings(const DeviceReadSettings& settings) { m_readSettings = settings; }

    // The four box texts joined with ".", as typed.
    QString address() const;
    bool optionsPageShown() const;

    void Btn_Ping_Click();
    void Btn_Next_Click();
    void Btn_Update_Click();
    // Reads the configuration from the converter (after a successful ping) and opens the comparison
    // with the active project's compiled image.
    void readFromDevice();
    // "Find...": the PROFINET devices on the wire; the one chosen gives its address.
    void findDevices();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void reject() override;

private:
    void FormShow();
    void showAddressPage(bool on);
    void setPingResult(int entry, const QColor& colour);
    // Tells the user how the update tool's run came out.
    void reportUpdate(const ProgramRun& run, const QString& tool);

    std::unique_ptr<Ui::TFBootTCP> m_ui;
    QPushButton* m_find = nullptr;
    AppContext& m_ctx;
    std::chrono::milliseconds m_toolWaitLimit = Start_Program_Limit;
    DeviceReadSettings m_readSettings;
    bool Esegui_Ping = false;
    bool m_pinging = false;
    bool m_stopPing = false;
};

} // namespace uc::ui

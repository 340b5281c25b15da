#pragma once

#include <QWidget>
#include <array>
#include <memory>

#include "ui/platform/app_context.hpp"

class QAbstractButton;
class QLabel;
class QTimer;

namespace uc::ui {

namespace Ui {
class TFTravioFirmWare;
}

class TFNew_Project;
class TFOpenConf;
class TFAbout;
class TFParGen;
class TFBootTCP;
class TFProfinetFileName;
class TFSoftOptions;
class TFSNMP_Trap_Access;
class TFFindings;
class TFMonitor;

// The main window: the six steps, the update check and the settings file at close.
class TFTravioFirmWare : public QWidget {
    Q_OBJECT
public:
    // `ctx.state` and `ctx.strings` must already hold the start-up reading.
    explicit TFTravioFirmWare(AppContext& ctx, QWidget* parent = nullptr);
    ~TFTravioFirmWare() override;

    void Set_Lang();
    void Change_Language();
    // The single click handler of every button of the window.
    void Btn_SNMP_MIB_Click(QAbstractButton* sender);
    void Timer_UpdateTimer();
    // After Options OK: the timer runs exactly when both internet options are on.
    void applyTimerRule();
    // Shows the ready-made label texts for the active project (or none).
    void showConfigurationLabels();
    // The other windows are created once, right after the main window's first paint, so that it
    // shows without waiting for them. Whatever needs one of them before (a click, the update
    // check) calls this, which creates them all at once, in their order, when they are not there.
    void ensureWindows();
    bool windowsCreated() const { return FFindings != nullptr; }

signals:
    // The other windows exist (emitted once).
    void otherWindowsCreated();

protected:
    void closeEvent(QCloseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void createWindows();
    void Update_Device();
    void PROFINET_XML();
    void pauseTimers(bool pause);
    // The step buttons as wide as the longest caption of the language in use needs (never
    // narrower than their 170 pixels); the buttons right of them move along.
    void fitStepButtons();

    std::unique_ptr<Ui::TFTravioFirmWare> m_ui;
    AppContext& m_ctx;
    std::array<QLabel*, 6> m_steps{}; // L_Step_1 .. L_Step_6
    QTimer* Timer_Update;

    // The other windows, created once after the main window has been painted.
    TFNew_Project* FNew_Project = nullptr;
    TFOpenConf* FOpenConf = nullptr;
    TFAbout* FAbout = nullptr;
    TFParGen* FParGen = nullptr;
    TFBootTCP* FBootTCP = nullptr;
    TFProfinetFileName* FProfinetFileName = nullptr;
    TFSoftOptions* FSoftOptions = nullptr;
    TFSNMP_Trap_Access* FSNMP_Trap_Access = nullptr;
    TFFindings* FFindings = nullptr;
    TFMonitor* FMonitor = nullptr;

    bool m_timerPausedWhileActive = false;
    bool m_windowsScheduled = false;
};

} // namespace uc::ui

#pragma once

#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QWidget>
#include <memory>

#include "ui/platform/app_context.hpp"

class QFrame;

namespace uc::ui {

class TFNew_Project;
class TFOpenConf;
class TFAbout;
class TFParGen;
class TFBootTCP;
class TFProfinetFileName;
class TFSoftOptions;
class TFSNMP_Trap_Access;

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

    QLabel* L_SW_Code;
    QLabel* L_SW_Desc;
    QLabel* LL_Update;
    QToolButton* Btn_Info;
    QToolButton* Btn_Opz;
    QToolButton* Btn_Close;
    QLabel* L_Begin;
    QFrame* Shape2;
    QLabel* L_Name_Conf;
    QLabel* L_Name_Conf_L2;
    QLabel* L_Step[6];
    QPushButton* Btn_New;
    QPushButton* Btn_Open;
    QPushButton* Btn_Prm_Gen;
    QPushButton* Btn_SNMP_Trap;
    QPushButton* Btn_PROFINET_XML;
    QPushButton* Btn_SNMP_MIB;
    QPushButton* Btn_CreateBin;
    QLabel* L_Korvan;
    QFrame* Shape1;
    QTimer* Timer_Update;

    // The other windows, created once after the main window is complete.
    TFNew_Project* FNew_Project = nullptr;
    TFOpenConf* FOpenConf = nullptr;
    TFAbout* FAbout = nullptr;
    TFParGen* FParGen = nullptr;
    TFBootTCP* FBootTCP = nullptr;
    TFProfinetFileName* FProfinetFileName = nullptr;
    TFSoftOptions* FSoftOptions = nullptr;
    TFSNMP_Trap_Access* FSNMP_Trap_Access = nullptr;

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void createWindows();
    void Update_Device();
    void PROFINET_XML();
    void pauseTimers(bool pause);

    AppContext& m_ctx;
    LanguageRegistry m_languages;
    bool m_timerPausedWhileActive = false;
};

} // namespace uc::ui

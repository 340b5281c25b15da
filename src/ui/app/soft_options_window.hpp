#pragma once

#include <QCheckBox>
#include <QDialog>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <string>
#include <vector>

#include "ui/platform/app_context.hpp"

namespace uc::ui {

// The Software Options window: the user-interface language (six language files a page, each with
// its flag), the internet options with the immediate update check, and two hidden pages whose
// table-editor flags pass through unchanged.
class TFSoftOptions : public QDialog {
    Q_OBJECT
public:
    explicit TFSoftOptions(AppContext& ctx, QWidget* parent = nullptr);
    void Set_Lang();
    // The version query; true when the maker's update server reports a version newer than ours.
    // Every failure counts as "no newer version".
    bool Check_Version();

    void Update_Lang_Page(int Num_Page);
    void Update_CheckBox();
    // A click on slot `slot` (1 to 6), picture or name.
    void chooseLanguage(int slot);
    void Btn_Next_Click();
    void Btn_Prev_Click();
    void Btn_Check_Update_Click();
    void Btn_OK_Click();

    QFrame* P_Title;
    QLabel* L_SW_Code;
    QLabel* L_SW_Desc;
    QTabWidget* PC_Options;
    QWidget* TS_Language;
    QLabel* L_Sel_Lang;
    QLabel* I_L[6];
    QLabel* L_L[6];
    QLabel* L_Page_Lang;
    QPushButton* Btn_Prev;
    QPushButton* Btn_Next;
    QWidget* TS_Con_Options;
    QCheckBox* CB_En_Con;
    QCheckBox* CB_Update;
    QPushButton* Btn_Check_Update;
    QLabel* LL_Check_Update;
    QWidget* TS_AdvanceFunctions;
    QPushButton* Btn_Advance_Functions;
    QWidget* TS_Soft_Settings;
    QCheckBox* CB_Soft_Set_Jump_Table;
    QCheckBox* CB_DoubleClick_Auto_Size;
    QFrame* P_Button;
    QPushButton* Btn_OK;
    QPushButton* Btn_Cancel;

    std::vector<std::string> SL_Languages;
    int Show_Page = 1;
    std::string Language_In_Use;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildLanguagePage();
    void buildConnectionPage();
    void buildHiddenPages();
    void showCheckResult();

    enum class CheckResult { None, Newer, NoUpdate };
    AppContext& m_ctx;
    CheckResult m_checkResult = CheckResult::None;
};

} // namespace uc::ui

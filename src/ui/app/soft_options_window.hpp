#pragma once

#include <QDialog>
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "core/i18n/language_pages.hpp"
#include "ui/platform/app_context.hpp"

class QLabel;

namespace uc::ui {

namespace Ui {
class TFSoftOptions;
}

// The Software Options window: the user-interface language (six language files a page, each with
// its flag), the internet options with the immediate update check, and two hidden pages whose
// table-editor flags pass through unchanged.
class TFSoftOptions : public QDialog {
    Q_OBJECT
public:
    explicit TFSoftOptions(AppContext& ctx, QWidget* parent = nullptr);
    ~TFSoftOptions() override;
    void Set_Lang();
    // The version query; true when the maker's update server reports a version newer than ours.
    // Every failure counts as "no newer version".
    bool Check_Version();

    void showLanguagePage(int Num_Page);
    void updateCheckBoxes();
    // A click on slot `slot` (1 to 6), picture or name.
    void chooseLanguage(int slot);
    void Btn_Next_Click();
    void Btn_Prev_Click();
    void Btn_Check_Update_Click();
    void Btn_OK_Click();

    std::vector<std::string> SL_Languages;
    int Show_Page = 1;
    std::string Language_In_Use;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showCheckResult();

    enum class CheckResult { None, Newer, NoUpdate };
    std::unique_ptr<Ui::TFSoftOptions> m_ui;
    // The six language slots: flag I_L1..I_L6 and name L_L1..L_L6.
    std::array<QLabel*, i18n::Language_Slots> m_flags{};
    std::array<QLabel*, i18n::Language_Slots> m_names{};
    AppContext& m_ctx;
    CheckResult m_checkResult = CheckResult::None;
};

} // namespace uc::ui

#pragma once

#include <QDialog>

#include "core/generators/gsdml_file_name.hpp"
#include "ui/platform/app_context.hpp"

class QLabel;
class QLineEdit;
class QPushButton;

namespace uc::ui {

// The PROFINET XML file-name dialog: a fixed prefix, the user's part and a suffix dated with the
// day the program started. On OK the composed name is left in Name_File_XML.
class TFProfinetFileName : public QDialog {
    Q_OBJECT
public:
    explicit TFProfinetFileName(AppContext& ctx, QWidget* parent = nullptr);
    void Set_Lang();
    // The composed file name, left here on OK.
    QString Name_File_XML;

    QLabel* L_SW_Code;
    QLabel* L_SW_Desc;
    QLabel* L_Select_Name;
    QLabel* L_FixPart_1;
    QLabel* L_XML_Fix1;
    QLabel* L_UsedPart;
    QLineEdit* E_XML_User;
    QLabel* L_FixPart_2;
    QLabel* L_XML_Fix2;
    QPushButton* Btn_OK;
    QPushButton* Btn_Cancel;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void Btn_OKClick();

    AppContext& m_ctx;
    CalendarDay m_startDay;
};

} // namespace uc::ui

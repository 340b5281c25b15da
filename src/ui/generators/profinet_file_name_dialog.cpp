/*
 * Collects the user's part of a GSDML file name, shown between a fixed prefix and a suffix built
 * from the day copied at construction. Both fixed labels are filled once in the constructor, and
 * Btn_OKClick composes the name from that same day, so the shown suffix matches the saved one. On
 * OK the part is checked first, then the composed name's length; either failure shows an error and
 * puts focus back in the edit, and only a passing name is stored in Name_File_XML before accept.
 */
#include "ui/generators/profinet_file_name_dialog.hpp"

#include "core/app/constants.hpp"
#include "core/generators/gsdml_file_name.hpp"
#include "ui/platform/mnemonics.hpp"
#include "ui_profinet_file_name_dialog.h"

namespace uc::ui {

namespace {

// String-table entries of this window.
constexpr int Entry_Caption = 188;
constexpr int Entry_Subtitle = 189;
constexpr int Entry_Select_Name = 190;
constexpr int Entry_Fixed_Part = 191;
constexpr int Entry_User_Part = 192;
constexpr int Entry_Fixed_Part_2 = 193;
constexpr int Entry_OK = 194;
constexpr int Entry_Cancel = 195;
constexpr int Entry_Name_Too_Long = 1358;
constexpr int Entry_Name_Too_Long_End = 1359;

} // namespace

TFProfinetFileName::TFProfinetFileName(AppContext& ctx, QWidget* parent)
    : QDialog(parent), m_ui(std::make_unique<Ui::TFProfinetFileName>()),
      m_ctx(ctx), m_startDay{ctx.startDate.year(), ctx.startDate.month(), ctx.startDate.day()} {
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    m_ui->setupUi(this);
    m_ui->L_XML_Fix1->setText(QString::fromLatin1(generators::Gsdml_Name_Prefix));
    m_ui->L_XML_Fix2->setText(QString::fromStdString(generators::gsdmlNameSuffix(m_startDay)));
    connect(m_ui->Btn_OK, &QPushButton::clicked, this, &TFProfinetFileName::Btn_OKClick);
    connect(m_ui->Btn_Cancel, &QPushButton::clicked, this, &QDialog::reject);
    Set_Lang();
}

TFProfinetFileName::~TFProfinetFileName() = default;

void TFProfinetFileName::Set_Lang() {
    setWindowTitle(m_ctx.str(Entry_Caption));
    m_ui->P_Title->setDescription(m_ctx.str(Entry_Subtitle));
    m_ui->L_Select_Name->setText(m_ctx.str(Entry_Select_Name));
    m_ui->L_FixPart_1->setText(m_ctx.str(Entry_Fixed_Part));
    m_ui->L_UsedPart->setText(m_ctx.str(Entry_User_Part));
    m_ui->L_FixPart_2->setText(m_ctx.str(Entry_Fixed_Part_2));
    m_ui->Btn_OK->setText(m_ctx.str(Entry_OK));
    m_ui->Btn_Cancel->setText(m_ctx.str(Entry_Cancel));
    assignMnemonics(this);
}

void TFProfinetFileName::showEvent(QShowEvent* event) {
    // Focus goes to the user part on every show, before the base class handles the event.
    m_ui->E_XML_User->setFocus();
    QDialog::showEvent(event);
}

void TFProfinetFileName::Btn_OKClick() {
    const std::string userPart = toStd(m_ui->E_XML_User->text());
    // The name becomes a file in the chosen folder: nothing in it may lead elsewhere.
    if (!generators::isSafeGsdmlUserPart(userPart)) {
        m_ctx.prompts.error(this, m_ctx.str(generators::Entry_User_Part_Refused));
        m_ui->E_XML_User->setFocus();
        return;
    }
    const std::string name = generators::composeGsdmlFileName(userPart, m_startDay);
    if (!generators::gsdmlFileNameFits(name)) {
        // The message wraps the byte count of the composed std::string between two entries, so it
        // reports bytes, not characters.
        m_ctx.prompts.error(this, m_ctx.str(Entry_Name_Too_Long) + QString::number(name.size()) +
                                      m_ctx.str(Entry_Name_Too_Long_End));
        m_ui->E_XML_User->setFocus();
        return;
    }
    Name_File_XML = QString::fromStdString(name);
    accept();
}

} // namespace uc::ui

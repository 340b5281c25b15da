#include "ui/app/title_panel.hpp"

#include "core/app/constants.hpp"
#include "ui_title_panel.h"

namespace uc::ui {

TitlePanel::TitlePanel(QWidget* parent) : QFrame(parent), m_ui(std::make_unique<Ui::TitlePanel>()) {
    m_ui->setupUi(this);
    m_ui->L_SW_Code->setText(QString::fromLatin1(app::SW_Code));
    setCodePointSize(m_codePointSize);
}

TitlePanel::~TitlePanel() = default;

void TitlePanel::setDescription(const QString& text) {
    m_ui->L_SW_Desc->setText(text);
}

QString TitlePanel::description() const {
    return m_ui->L_SW_Desc->text();
}

void TitlePanel::setCodePointSize(int points) {
    m_codePointSize = points;
    m_ui->L_SW_Code->setStyleSheet(
        QStringLiteral("color: grey; font-family: Verdana; font-size: %1pt;").arg(points));
}

QSize TitlePanel::sizeHint() const {
    return {QFrame::sizeHint().width(), Height};
}

} // namespace uc::ui

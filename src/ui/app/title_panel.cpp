/*
 * Sets up the white title band from its form: the constructor styles the subtitle bold, writes the
 * software code and applies the stored type size. setCodePointSize keeps the size and restyles the
 * code caption. paintEvent draws the frame first and then the rule on top.
 */
#include "ui/app/title_panel.hpp"

#include <QPainter>

#include "core/app/constants.hpp"
#include "ui/app/look.hpp"
#include "ui_title_panel.h"

namespace uc::ui {

TitlePanel::TitlePanel(QWidget* parent) : QFrame(parent), m_ui(std::make_unique<Ui::TitlePanel>()) {
    m_ui->setupUi(this);
    QPalette band = palette();
    band.setColor(QPalette::Window, Qt::white);
    setPalette(band);
    look::setCaption(m_ui->L_SW_Desc, {.bold = true});
    m_ui->L_SW_Code->setText(QString::fromLatin1(app::SW_Code));
    // Styles the code caption at the default 16 pt through the same path a later property write
    // takes.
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
    look::setCaption(m_ui->L_SW_Code, {.pointSize = points, .colour = look::Code_Colour});
}

void TitlePanel::paintEvent(QPaintEvent* event) {
    QFrame::paintEvent(event);
    // The rule fills the band's last row of pixels, at any screen scale.
    QPainter(this).fillRect(QRect(0, height() - 1, width(), 1), look::Band_Rule_Colour);
}

QSize TitlePanel::sizeHint() const {
    return {QFrame::sizeHint().width(), Height};
}

} // namespace uc::ui

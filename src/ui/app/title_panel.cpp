#include "ui/app/title_panel.hpp"

#include <QLabel>
#include <QVBoxLayout>

#include "core/app/constants.hpp"

namespace uc::ui {

TitlePanel::TitlePanel(QWidget* parent) : QFrame(parent) {
    setObjectName(QStringLiteral("P_Title"));
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setAutoFillBackground(true);
    setStyleSheet(
        QStringLiteral("#P_Title { background: white; border-bottom: 1px solid rgb(200,200,200); }"));

    m_code = new QLabel(QString::fromLatin1(SW_Code), this);
    m_code->setObjectName(QStringLiteral("L_SW_Code"));
    m_description = new QLabel(this);
    m_description->setObjectName(QStringLiteral("L_SW_Desc"));
    m_description->setStyleSheet(
        QStringLiteral("color: rgb(110,110,110); font-family: Verdana; font-weight: bold;"));
    setCodePointSize(m_codePointSize);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, 4, 10, 4);
    layout->setSpacing(0);
    layout->addWidget(m_code);
    layout->addWidget(m_description);
}

void TitlePanel::setDescription(const QString& text) {
    m_description->setText(text);
}

QString TitlePanel::description() const {
    return m_description->text();
}

void TitlePanel::setCodePointSize(int points) {
    m_codePointSize = points;
    m_code->setStyleSheet(QStringLiteral("color: grey; font-family: Verdana; font-size: %1pt;").arg(points));
}

TitlePanelParts makeTitlePanel(QWidget* parent) {
    auto* panel = new TitlePanel(parent);
    return {panel, panel->findChild<QLabel*>(QStringLiteral("L_SW_Code")),
            panel->findChild<QLabel*>(QStringLiteral("L_SW_Desc"))};
}

QSize TitlePanel::sizeHint() const {
    return {QFrame::sizeHint().width(), Height};
}

} // namespace uc::ui

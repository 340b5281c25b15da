/*
 * Builds the About dialog from its designer form, styles its captions, and turns the maker's logo
 * and address into click targets for the maker's home page through an event filter. Set_Lang fills
 * the caption and the workspace link. showEvent refills the fixed texts and calls Set_Lang again
 * each time the dialog is shown, so the workspace path is elided against the label's current
 * width.
 */
#include "ui/app/about_dialog.hpp"

#include <QMouseEvent>
#include <QUrl>

#include "core/app/constants.hpp"
#include "ui/app/icons.hpp"
#include "ui/app/look.hpp"
#include "ui/platform/mnemonics.hpp"
#include "ui_about_dialog.h"

namespace uc::ui {

TFAbout::TFAbout(AppContext& ctx, QWidget* parent)
    : QDialog(parent), m_ui(std::make_unique<Ui::TFAbout>()), m_ctx(ctx) {
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    m_ui->setupUi(this);
    constexpr QColor Text_Colour{90, 90, 90};
    for (QLabel* label : {m_ui->Label1, m_ui->Label6, m_ui->Label9, m_ui->Label3, m_ui->Label10, m_ui->Label8,
                          m_ui->Label12, m_ui->L_Workspace})
        look::setCaption(label, {.colour = Text_Colour});
    look::setCaption(m_ui->Label2, {.bold = true, .colour = Text_Colour});
    look::setCaption(m_ui->Label4, {.underline = true, .colour = QColor(0, 70, 160)});
    m_ui->Image2->setPixmap(icons::makerLogo(m_ui->Image2->size(), devicePixelRatio()));
    m_ui->Label4->setText(QString::fromLatin1(app::Maker_Host));
    // Both watched labels send their events to eventFilter, which opens the home page on a
    // left-button release.
    for (QLabel* link : {m_ui->Image2, m_ui->Label4})
        link->installEventFilter(this);
    // Activating the workspace link hands its file URL to the context's browser, which opens the
    // folder.
    connect(m_ui->L_Workspace, &QLabel::linkActivated, this,
            [this](const QString& url) { m_ctx.browser.open(url); });
    connect(m_ui->LbButton1, &QPushButton::clicked, this, &QDialog::accept);
    Set_Lang();
}

namespace {

constexpr int Entry_Workspace = 1109; // string-table entry above the workspace's path

} // namespace

TFAbout::~TFAbout() = default;

void TFAbout::Set_Lang() {
    setWindowTitle(QStringLiteral("About..."));
    // The folder's path, shortened in the middle to the column's width; the whole path in the tip.
    QLabel* workspace = m_ui->L_Workspace;
    const QString folder = QString::fromStdString(m_ctx.state.Workspace_Path.string());
    const QString shown = workspace->fontMetrics().elidedText(folder, Qt::ElideMiddle, workspace->width());
    // The href is the fully encoded file URL, and every piece is HTML-escaped, so a path with
    // quotes, ampersands or angle brackets cannot break the markup; the visible text is the elided
    // form.
    workspace->setText(m_ctx.str(Entry_Workspace).toHtmlEscaped() + QStringLiteral("<br><a href=\"") +
                       QUrl::fromLocalFile(folder).toString(QUrl::FullyEncoded).toHtmlEscaped() +
                       QStringLiteral("\">") + shown.toHtmlEscaped() + QStringLiteral("</a>"));
    workspace->setToolTip(folder);
    assignMnemonics(this);
}

void TFAbout::showEvent(QShowEvent* event) {
    m_ui->Label2->setText(QString::fromLatin1(app::SW_Desc));
    m_ui->Label9->setText(QString::fromLatin1(app::SW_Code));
    m_ui->Label10->setText(QString::fromLatin1(app::SW_Version));
    m_ui->Label12->setText(QString::fromLatin1(app::Manual_Code));
    Set_Lang();
    m_ui->LbButton1->setFocus();
    QDialog::showEvent(event);
}

bool TFAbout::eventFilter(QObject* watched, QEvent* event) {
    if ((watched == m_ui->Image2 || watched == m_ui->Label4) && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        m_ctx.browser.open(QString::fromLatin1(app::Maker_Home_Url));
        // Returning true consumes the release, so the label sees no click of its own.
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace uc::ui

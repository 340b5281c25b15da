#include "ui/app/about_dialog.hpp"

#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QUrl>

#include "core/app/constants.hpp"
#include "ui/app/icons.hpp"

namespace uc::ui {

namespace {

constexpr int Client_Width = 406;
constexpr int Client_Height = 148;

QLabel* makeLabel(QWidget* parent, const char* name, const QString& text, const QRect& geometry) {
    auto* l = new QLabel(text, parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setGeometry(geometry);
    l->setStyleSheet(QStringLiteral("color: rgb(90,90,90); font-family: Verdana;"));
    return l;
}

} // namespace

TFAbout::TFAbout(AppContext& ctx, QWidget* parent) : QDialog(parent), m_ctx(ctx) {
    setObjectName(QStringLiteral("FAbout"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);

    Image2 = new QLabel(this);
    Image2->setObjectName(QStringLiteral("Image2"));
    Image2->setGeometry(10, 12, 142, 48);
    Image2->setPixmap(icons::makerLogo(142, 48));
    Image2->setCursor(Qt::PointingHandCursor);
    Image2->installEventFilter(this);

    const int left = 156, valueLeft = 282, width = Client_Width - left - 8;
    Label1 = makeLabel(this, "Label1", QStringLiteral("Software Travio "), QRect(left, 10, width, 18));
    Label2 = makeLabel(this, "Label2", QString(), QRect(left, 28, width, 18));
    Label2->setStyleSheet(Label2->styleSheet() + QStringLiteral("font-weight: bold;"));
    Label6 = makeLabel(this, "Label6", QStringLiteral("Software Code : "), QRect(left, 54, 124, 18));
    Label9 = makeLabel(this, "Label9", QString(), QRect(valueLeft, 54, 116, 18));
    Label3 = makeLabel(this, "Label3", QStringLiteral("Version :"), QRect(left, 72, 124, 18));
    Label10 = makeLabel(this, "Label10", QString(), QRect(valueLeft, 72, 116, 18));
    Label8 = makeLabel(this, "Label8", QStringLiteral("Document Code :"), QRect(left, 90, 124, 18));
    Label12 = makeLabel(this, "Label12", QString(), QRect(valueLeft, 90, 116, 18));

    Label4 = makeLabel(this, "Label4", QString::fromLatin1(Maker_Host), QRect(12, 118, 240, 20));
    Label4->setStyleSheet(Label4->styleSheet() + QStringLiteral("color: rgb(0,70,160); text-decoration: underline;"));
    Label4->setCursor(Qt::PointingHandCursor);
    Label4->installEventFilter(this);

    L_Workspace = makeLabel(this, "L_Workspace", QString(), QRect(10, 66, 142, 40));
    L_Workspace->setTextFormat(Qt::RichText);
    L_Workspace->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    connect(L_Workspace, &QLabel::linkActivated, this,
            [this](const QString& url) { m_ctx.browser.open(url); });

    LbButton1 = new QPushButton(QStringLiteral("OK"), this);
    LbButton1->setObjectName(QStringLiteral("LbButton1"));
    LbButton1->setGeometry(Client_Width - 92, Client_Height - 38, 84, 28);
    LbButton1->setDefault(true);
    connect(LbButton1, &QPushButton::clicked, this, &QDialog::accept);

    setFixedSize(Client_Width, Client_Height);
    Set_Lang();
}

void TFAbout::Set_Lang() {
    setWindowTitle(QStringLiteral("About..."));
    // The folder's path, shortened in the middle to the column's width; the whole path in the tip.
    const QString folder = QString::fromStdString(m_ctx.state.Workspace_Path.string());
    const QString shown =
        L_Workspace->fontMetrics().elidedText(folder, Qt::ElideMiddle, L_Workspace->width());
    L_Workspace->setText(m_ctx.str(1109).toHtmlEscaped() + QStringLiteral("<br><a href=\"") +
                         QUrl::fromLocalFile(folder).toString(QUrl::FullyEncoded).toHtmlEscaped() +
                         QStringLiteral("\">") + shown.toHtmlEscaped() + QStringLiteral("</a>"));
    L_Workspace->setToolTip(folder);
}

void TFAbout::showEvent(QShowEvent* event) {
    Label2->setText(QString::fromLatin1(SW_Desc));
    Label9->setText(QString::fromLatin1(SW_Code));
    Label10->setText(QString::fromLatin1(SW_Version));
    Label12->setText(QString::fromLatin1(Manual_Code));
    Set_Lang();
    setFixedSize(Client_Width, Client_Height);
    LbButton1->setFocus();
    QDialog::showEvent(event);
}

bool TFAbout::eventFilter(QObject* watched, QEvent* event) {
    if ((watched == Image2 || watched == Label4) && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        m_ctx.browser.open(QString::fromLatin1(Maker_Home_Url));
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace uc::ui

#include "ui/app/open_conf_dialog.hpp"

#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "core/app/projects.hpp"
#include "ui/app/title_panel.hpp"

namespace uc::ui {

TFOpenConf::TFOpenConf(AppContext& ctx, QWidget* parent) : QDialog(parent), m_ctx(ctx) {
    setObjectName(QStringLiteral("FOpenConf"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    const TitlePanel title = makeTitlePanel(this);
    P_Title = title.P_Title;
    L_SW_Code = title.L_SW_Code;
    L_SW_Desc = title.L_SW_Desc;

    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    ListBox1 = new QListWidget(this);
    ListBox1->setObjectName(QStringLiteral("ListBox1"));
    ListBox1->setSelectionMode(QAbstractItemView::SingleSelection);
    Label1->setBuddy(ListBox1);

    Btn_OK = new QPushButton(this);
    Btn_OK->setObjectName(QStringLiteral("Btn_OK"));
    Btn_OK->setDefault(true);
    Btn_Cancel = new QPushButton(this);
    Btn_Cancel->setObjectName(QStringLiteral("Btn_Cancel"));

    // The list grows with the window; the buttons keep to its right edge.
    auto* body = new QGridLayout;
    body->setContentsMargins(12, 8, 12, 12);
    body->setHorizontalSpacing(10);
    body->addWidget(Label1, 0, 0);
    body->addWidget(ListBox1, 1, 0);
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(Btn_OK);
    buttons->addWidget(Btn_Cancel);
    buttons->addStretch(1);
    body->addLayout(buttons, 1, 1);
    body->setColumnStretch(0, 1);
    body->setRowStretch(1, 1);
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);
    root->addWidget(P_Title);
    root->addLayout(body, 1);

    // A line chosen by mouse or keyboard is the chosen project; a double click also confirms it.
    connect(ListBox1, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row >= 0) Name_Conf = ListBox1->item(row)->text();
    });
    connect(ListBox1, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
    connect(Btn_OK, &QPushButton::clicked, this, &QDialog::accept);
    connect(Btn_Cancel, &QPushButton::clicked, this, &QDialog::reject);

    setTabOrder(ListBox1, Btn_OK);
    setTabOrder(Btn_OK, Btn_Cancel);

    setMinimumSize(260, 220);
    resize(377, 351);
    Set_Lang();
}

void TFOpenConf::Set_Lang() {
    setWindowTitle(m_ctx.str(46));
    L_SW_Desc->setText(m_ctx.str(47));
    Label1->setText(m_ctx.str(48));
    Btn_OK->setText(m_ctx.str(49));
    Btn_Cancel->setText(m_ctx.str(50));
}

void TFOpenConf::Load_Existing_Configuration() { SL = uc::Load_Existing_Configuration(m_ctx.state.Projects_Path); }

int TFOpenConf::Search_Open_Conf(const QString& name) const { return uc::Search_Open_Conf(SL, toStd(name)); }

void TFOpenConf::showEvent(QShowEvent* event) {
    Load_Existing_Configuration();
    {
        const QSignalBlocker blocker(ListBox1);
        ListBox1->clear();
        for (const std::string& name : SL) ListBox1->addItem(toQ(name));
        const int line = preselectedLine(SL, m_ctx.state);
        ListBox1->setCurrentRow(line);
        Name_Conf = line >= 0 ? ListBox1->item(line)->text() : QString();
    }
    ListBox1->setFocus();
    QDialog::showEvent(event);
}

} // namespace uc::ui

#include "ui/app/open_conf_dialog.hpp"

#include <QLayout>
#include <QSignalBlocker>

#include "core/app/projects.hpp"
#include "ui/platform/mnemonics.hpp"
#include "ui_open_conf_dialog.h"

namespace uc::ui {

namespace {

// String-table entries of this window.
constexpr int Entry_Caption = 46;
constexpr int Entry_Subtitle = 47;
constexpr int Entry_List_Label = 48;
constexpr int Entry_OK = 49;
constexpr int Entry_Cancel = 50;
constexpr QSize Least_Size{260, 220};

} // namespace

TFOpenConf::TFOpenConf(AppContext& ctx, QWidget* parent)
    : QDialog(parent), m_ui(std::make_unique<Ui::TFOpenConf>()), m_ctx(ctx) {
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    m_ui->setupUi(this);

    // A line chosen by mouse or keyboard is the chosen project; a double click also confirms it.
    connect(m_ui->ListBox1, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row >= 0)
            Name_Conf = m_ui->ListBox1->item(row)->text();
    });
    connect(m_ui->ListBox1, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
    connect(m_ui->Btn_OK, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_ui->Btn_Cancel, &QPushButton::clicked, this, &QDialog::reject);
    Set_Lang();
}

TFOpenConf::~TFOpenConf() = default;

void TFOpenConf::Set_Lang() {
    setWindowTitle(m_ctx.str(Entry_Caption));
    m_ui->P_Title->setDescription(m_ctx.str(Entry_Subtitle));
    m_ui->Label1->setText(m_ctx.str(Entry_List_Label));
    m_ui->Btn_OK->setText(m_ctx.str(Entry_OK));
    m_ui->Btn_Cancel->setText(m_ctx.str(Entry_Cancel));
    assignMnemonics(this);
    // The window cannot be made smaller than its texts in the language in use, nor than a list
    // of a few lines.
    layout()->invalidate();
    layout()->activate();
    setMinimumSize(layout()->minimumSize().expandedTo(Least_Size));
}

void TFOpenConf::loadProjectList() {
    SL = uc::app::Load_Existing_Configuration(m_ctx.state.Projects_Path);
}

int TFOpenConf::findProject(const QString& name) const {
    return uc::app::Search_Open_Conf(SL, toStd(name));
}

void TFOpenConf::showEvent(QShowEvent* event) {
    loadProjectList();
    QListWidget* list = m_ui->ListBox1;
    {
        const QSignalBlocker blocker(list);
        list->clear();
        for (const std::string& name : SL)
            list->addItem(toQ(name));
        const int line = app::preselectedLine(SL, m_ctx.state);
        list->setCurrentRow(line);
        Name_Conf = line >= 0 ? list->item(line)->text() : QString();
    }
    list->setFocus();
    QDialog::showEvent(event);
}

} // namespace uc::ui

/*
 * Asks for a project name and passes it, with the image bytes kept since construction, to
 * importImage under Projects_Path; the active project is not touched here. A refusal or an error
 * shows a box and leaves the dialog open with focus back in the name box, while success shows one
 * information box and then closes with accept.
 */
#include "ui/device/import_project_dialog.hpp"

#include "core/image/image_rebuild.hpp"
#include "ui/platform/mnemonics.hpp"
#include "ui/platform/shared_entries.hpp"
#include "ui_import_project_dialog.h"

namespace uc::ui {

namespace {

// String-table entries of this window.
constexpr int Entry_Name_Label = 1345;
constexpr int Entry_Project_Created = 1346;
constexpr int Entry_Image_Notes = 1347;
constexpr int Entry_Import_Failed = 1348;

} // namespace

ImportProjectDialog::ImportProjectDialog(AppContext& ctx, std::string imageBytes, QWidget* parent)
    : QDialog(parent), m_ui(std::make_unique<Ui::ImportProjectDialog>()), m_ctx(ctx),
      m_image(std::move(imageBytes)) {
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    m_ui->setupUi(this);
    // OK is the default button: Enter in the name box presses it.
    connect(m_ui->Btn_OK, &QPushButton::clicked, this, &ImportProjectDialog::Btn_OK_Click);
    connect(m_ui->Btn_Cancel, &QPushButton::clicked, this, &QDialog::reject);
    Set_Lang();
    m_ui->E_Name->setFocus();
}

ImportProjectDialog::~ImportProjectDialog() = default;

void ImportProjectDialog::Set_Lang() {
    // Trailing dots are chopped one at a time, so an entry ending in three dots still gives a
    // plain title.
    QString title = m_ctx.str(Entry_Create_Project_From_Device);
    while (title.endsWith(QLatin1Char('.')))
        title.chop(1);
    setWindowTitle(title);
    m_ui->P_Title->setDescription(title);
    m_ui->L_Name->setText(m_ctx.str(Entry_Name_Label));
    m_ui->Btn_OK->setText(m_ctx.str(Entry_New_Project_OK));
    m_ui->Btn_Cancel->setText(m_ctx.str(Entry_New_Project_Cancel));
    assignMnemonics(this);
}

void ImportProjectDialog::Btn_OK_Click() {
    // The name is taken exactly as typed, as New takes it.
    const std::string name = toStd(m_ui->E_Name->text());
    const image::ImportResult r = image::importImage(m_ctx.state.Projects_Path, name, m_image);
    // refusedEntry is itself a string-table entry and is shown alone; it is checked before error,
    // so a refused name never reads as a failed import.
    if (r.refusedEntry != 0) {
        m_ctx.prompts.error(this, m_ctx.str(r.refusedEntry));
        m_ui->E_Name->setFocus();
        return;
    }
    if (!r.error.empty()) {
        m_ctx.prompts.error(this, m_ctx.str(Entry_Import_Failed) + toQ(r.error));
        m_ui->E_Name->setFocus();
        return;
    }
    QString text = m_ctx.str(Entry_Project_Created) + m_ui->E_Name->text();
    // Notes and differences share one heading, each on its own dash line; differences are worded
    // with image for this side and project for the other.
    if (!r.notes.empty() || !r.differences.empty()) {
        text += QStringLiteral("\n\n") + m_ctx.str(Entry_Image_Notes);
        for (const std::string& note : r.notes)
            text += QStringLiteral("\n- ") + toQ(note);
        for (const image::FieldDifference& d : r.differences)
            text += QStringLiteral("\n- ") + toQ(image::differenceLine(d, {"image", "project"}));
    }
    m_ctx.prompts.information(this, text);
    accept();
}

} // namespace uc::ui

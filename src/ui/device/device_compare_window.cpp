/*
 * Compares the configuration image read from the converter with the active project's compiled
 * image and lets the user keep the image read. The constructor compares the two once, when project
 * bytes exist, and hands the differences to a DifferenceModel for the table. Set_Lang sets every
 * text and then calls showSummary, which writes the checksum and summary lines from the stored
 * comparison. saveImageAs and createProject use only the device bytes, so they work even when the
 * project did not compile.
 */
#include "ui/device/device_compare_window.hpp"

#include <QHeaderView>
#include <filesystem>

#include "core/app/workspace_paths.hpp"
#include "core/image/image_layout.hpp"
#include "core/platform/atomic_file.hpp"
#include "ui/app/look.hpp"
#include "ui/device/difference_model.hpp"
#include "ui/device/import_project_dialog.hpp"
#include "ui/platform/mnemonics.hpp"
#include "ui/platform/shared_entries.hpp"
#include "ui_device_compare_window.h"

namespace uc::ui {

namespace fs = std::filesystem;

namespace {

// Used for a wrong device checksum and for every summary except "no differences".
constexpr QColor Wrong_Colour{200, 0, 0};

// String-table entries of this window.
constexpr int Entry_Caption = 1328;
constexpr int Entry_No_Differences = 1329;
constexpr int Entry_Differences_Count = 1330;
constexpr int Entry_Column_Field = 1331;
constexpr int Entry_Column_Device = 1332;
constexpr int Entry_Column_Project = 1333;
constexpr int Entry_Save_Image = 1334;
constexpr int Entry_Close = 1336;
constexpr int Entry_Device_Checksum = 1337;
constexpr int Entry_Project_Checksum = 1338;
constexpr int Entry_Checksum_Correct = 1339;
constexpr int Entry_Checksum_Wrong = 1340;
constexpr int Entry_Project_Not_Compiled = 1341;
constexpr int Entry_Image_Filter = 1342;
constexpr int Entry_Replace_File = 1343;
constexpr int Entry_Image_Not_Saved = 1344;

} // namespace

DeviceCompareWindow::DeviceCompareWindow(AppContext& ctx, DeviceComparisonInput input, QWidget* parent)
    : QDialog(parent), m_ui(std::make_unique<Ui::DeviceCompareWindow>()), m_ctx(ctx),
      m_input(std::move(input)), m_model(new DifferenceModel(this)) {
    // Maximize is allowed so that a long list of differences can be given more room.
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::WindowMaximizeButtonHint);
    m_ui->setupUi(this);
    m_ui->TV_Differences->setModel(m_model);
    m_ui->TV_Differences->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    m_ui->TV_Differences->horizontalHeader()->setStretchLastSection(true);
    m_ui->TV_Differences->verticalHeader()->setDefaultSectionSize(22);
    // Without project bytes no comparison is made, and showSummary hides the table.
    if (m_input.projectBytes)
        m_comparison = image::compareImages(m_input.deviceBytes, *m_input.projectBytes);
    m_model->setDifferences(m_comparison.differences);
    connect(m_ui->Btn_Save_Image, &QPushButton::clicked, this, &DeviceCompareWindow::saveImageAs);
    connect(m_ui->Btn_Create_Project, &QPushButton::clicked, this, &DeviceCompareWindow::createProject);
    connect(m_ui->Btn_Close, &QPushButton::clicked, this, &QDialog::accept);
    // Runs after setModel because it sets the model's header texts and needs the comparison for
    // the summary.
    Set_Lang();
    m_ui->TV_Differences->setColumnWidth(DifferenceModel::Field, 230);
    m_ui->TV_Differences->setColumnWidth(DifferenceModel::Device, 180);
    m_ui->Btn_Close->setFocus();
}

DeviceCompareWindow::~DeviceCompareWindow() = default;

void DeviceCompareWindow::Set_Lang() {
    setWindowTitle(m_ctx.str(Entry_Caption));
    m_ui->P_Title->setDescription(m_ctx.str(Entry_Caption) + QStringLiteral(" (") +
                                  toQ(m_input.deviceAddress) + QStringLiteral(", ") +
                                  toQ(m_ctx.state.Project_Name) + QLatin1Char(')'));
    m_model->setHeaders(m_ctx.str(Entry_Column_Field), m_ctx.str(Entry_Column_Device),
                        m_ctx.str(Entry_Column_Project));
    m_ui->Btn_Save_Image->setText(m_ctx.str(Entry_Save_Image));
    m_ui->Btn_Create_Project->setText(m_ctx.str(Entry_Create_Project_From_Device));
    m_ui->Btn_Close->setText(m_ctx.str(Entry_Close));
    assignMnemonics(this);
    showSummary();
}

void DeviceCompareWindow::showSummary() {
    // A correct checksum shows only the stored value, for example "(0x0000ABCD)". A wrong one
    // shows the stored value and then the computed one, for example "(0x0000ABCD / 0x0000ABCE)",
    // in upper-case hex padded to 8 digits.
    const auto checksum = [this](const image::ChecksumState& c) {
        const auto hex = [](uint32_t v) {
            return QStringLiteral("0x") + QStringLiteral("%1").arg(v, 8, 16, QLatin1Char('0')).toUpper();
        };
        return c.ok() ? m_ctx.str(Entry_Checksum_Correct) + QStringLiteral(" (") + hex(c.stored) +
                            QLatin1Char(')')
                      : m_ctx.str(Entry_Checksum_Wrong) + QStringLiteral(" (") + hex(c.stored) +
                            QStringLiteral(" / ") + hex(c.computed) + QLatin1Char(')');
    };
    // The device side's state is built here from its bytes, while the project side's comes from
    // m_comparison.b and is shown only when project bytes exist.
    const image::ChecksumState device{image::storedChecksum(m_input.deviceBytes),
                                      image::parameterChecksum(m_input.deviceBytes)};
    QString sums = m_ctx.str(Entry_Device_Checksum) + checksum(device);
    if (m_input.projectBytes)
        sums += QLatin1Char('\n') + m_ctx.str(Entry_Project_Checksum) + checksum(m_comparison.b);
    m_ui->L_Checksum->setText(sums);
    // Only the device checksum sets this line's colour; a wrong project checksum leaves it in the
    // default colour.
    look::setTextColour(m_ui->L_Checksum, device.ok() ? std::nullopt : std::optional<QColor>(Wrong_Colour));

    QString summary;
    // Starts red; only the "no differences" case turns green, and the not-compiled case appends
    // the project's error.
    QColor colour = Wrong_Colour;
    if (!m_input.projectBytes) {
        summary = m_ctx.str(Entry_Project_Not_Compiled) + toQ(m_input.projectError);
    } else if (m_comparison.equal()) {
        summary = m_ctx.str(Entry_No_Differences);
        colour = QColor(0, 128, 0);
    } else {
        summary = m_ctx.str(Entry_Differences_Count) + QString::number(m_comparison.differences.size());
    }
    m_ui->L_Summary->setText(summary);
    look::setTextColour(m_ui->L_Summary, colour);
    // The table shows only when the project compiled and at least one difference exists.
    m_ui->TV_Differences->setVisible(m_input.projectBytes && !m_comparison.equal());
}

void DeviceCompareWindow::saveImageAs() {
    Prompts::SaveRequest request;
    request.caption = m_ctx.str(Entry_Save_Image);
    const fs::path bin =
        m_ctx.state.projectActive() ? app::imageFolder(m_ctx.state.Project_Path) : m_ctx.state.Workspace_Path;
    request.folder = toQ(bin.string());
    QString name = toQ(m_input.deviceAddress);
    name.replace(QLatin1Char('.'), QLatin1Char('-'));
    request.proposedName = QStringLiteral("device-") + name + QStringLiteral(".bin");
    request.filter = m_ctx.str(Entry_Image_Filter);
    request.defaultSuffix = QStringLiteral("bin");
    const std::optional<QString> chosen = m_ctx.prompts.saveFileName(this, request);
    if (!chosen || chosen->isEmpty())
        return;
    const fs::path target = fs::path(toStd(*chosen));
    std::error_code ec;
    // An error from exists() counts as no file, so no question is asked and the write goes ahead.
    if (fs::exists(target, ec) && !m_ctx.prompts.question(this, m_ctx.str(Entry_Replace_File)))
        return;
    if (const platform::Status written = platform::writeFileAtomic(target, m_input.deviceBytes);
        !written.ok())
        m_ctx.prompts.error(this, m_ctx.str(Entry_Image_Not_Saved) + toQ(written.error()));
}

// Opens the import dialog modally on the device bytes; its result is not used here.
void DeviceCompareWindow::createProject() {
    ImportProjectDialog dialog(m_ctx, m_input.deviceBytes, this);
    dialog.exec();
}

} // namespace uc::ui

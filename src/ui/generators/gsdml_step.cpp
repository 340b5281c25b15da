#include "ui/generators/gsdml_step.hpp"

#include <QDir>
#include <QFileInfo>

#include "core/generators/gsdml_writer.hpp"

namespace uc::ui {

namespace {

// String-table entries of this step.
constexpr int Entry_Gsdml_Written = 1350;

} // namespace

void runGsdmlSaveStage(AppContext& ctx, QWidget* parent, const QString& composedName) {
    Prompts::SaveRequest request;
    request.folder = QString::fromStdString(ctx.state.Project_Path.string());
    request.proposedName = composedName;
    // The filter's pattern is the composed name itself: the dialog lists only files of that name.
    request.filter = QStringLiteral("PROFINET XML (%1)").arg(composedName);
    const std::optional<QString> chosen = ctx.prompts.saveFileName(parent, request);
    if (!chosen)
        return;

    // Only the folder of the user's choice counts; the file keeps the composed name.
    const std::filesystem::path target =
        std::filesystem::path(toStd(QFileInfo(*chosen).absolutePath())) / toStd(composedName);
    std::error_code ec;
    if (std::filesystem::exists(target, ec) &&
        !ctx.prompts.question(parent, ctx.str(generators::Entry_Gsdml_Overwrite)))
        return;

    if (const platform::Status written = generators::writeGsdmlFile(ctx.state.ParGen_File, target);
        !written.ok())
        ctx.prompts.error(parent, ctx.str(generators::Entry_Gsdml_Not_Written) + toQ(written.error()));
    else // what was done and where
        ctx.prompts.information(parent, ctx.str(Entry_Gsdml_Written) +
                                            QDir::toNativeSeparators(toQ(target.string())));
}

} // namespace uc::ui

/*
 * Exports the SNMP MIB: a save dialog proposes the last chosen name in the project folder, the
 * choice is remembered in the state, an existing file needs a yes, and writeMibFile's result ends
 * in one message box.
 */
#include "ui/generators/mib_step.hpp"

#include <QDir>

#include "core/generators/mib_writer.hpp"

namespace uc::ui {

namespace {

// String-table entries of this step.
constexpr int Entry_Mib_Written = 1351;

} // namespace

void runMibStep(AppContext& ctx, QWidget* parent) {
    app::AppState& state = ctx.state;
    Prompts::SaveRequest request; // SaveMIB
    request.folder = toQ(state.Project_Path.string());
    request.proposedName = toQ(state.SaveMIB_FileName.filename().string());
    request.filter = QStringLiteral("Management Information Base (*.mib)");
    request.defaultSuffix = QStringLiteral("mib");
    const std::optional<QString> chosen = ctx.prompts.saveFileName(parent, request);
    if (!chosen)
        return;
    const std::filesystem::path target = toStd(*chosen);
    // Stored before the overwrite question, so the name is proposed again next time even when the
    // user declines.
    state.SaveMIB_FileName = target;

    std::error_code ec;
    // exists reports false when it fails, so such a path is written without asking.
    if (std::filesystem::exists(target, ec) &&
        !ctx.prompts.question(parent, ctx.str(generators::Entry_Mib_Overwrite)))
        return;

    const generators::MibWriteResult result = generators::writeMibFile(state.SNMP_Trap_File, target);
    if (result.refusal)
        ctx.prompts.error(parent, toQ(generators::mibRefusalText(*result.refusal, ctx.strings)));
    else if (result.error)
        ctx.prompts.error(parent, ctx.str(generators::Entry_Mib_Not_Written) + toQ(*result.error));
    else // what was done and where
        ctx.prompts.information(parent,
                                ctx.str(Entry_Mib_Written) + QDir::toNativeSeparators(toQ(target.string())));
}

} // namespace uc::ui

#include "ui/image/update_device_step.hpp"

#include "core/image/image_compiler.hpp"
#include "core/preflight/lint.hpp"
#include "ui/platform/busy_wait.hpp"

namespace uc::ui {

namespace {

struct StepOutcome {
    std::optional<std::string> error;
    std::vector<image::CompileWarning> warnings;
};

StepOutcome compileAndWrite(const app::AppState& state) {
    BusyCursor busy;
    image::CompileResult result = image::compileFiles(state.ParGen_File, state.SNMP_Trap_File);
    if (!result.ok())
        return {result.error, {}};
    const platform::Status written =
        image::writeProjectImage(state.Project_Path, image::serializeImage(*result.image));
    if (!written.ok())
        return {written.error(), std::move(result.warnings)};
    return {std::nullopt, std::move(result.warnings)};
}

// The pre-flight check before the image is written: its errors would go into the converter, so
// they are shown in one question. True when there are none or the user writes anyway. A document
// that cannot be read is left to the compiler, which reports it as the step's error.
bool preflightAllowsWriting(AppContext& ctx, QWidget* parent) {
    std::vector<preflight::Finding> errors;
    {
        BusyCursor busy;
        const preflight::ProjectLoad load = preflight::loadProject(ctx.state.Project_Path);
        if (load.error)
            return true;
        for (preflight::Finding& finding : preflight::lintDocuments(load.parGen, load.trap))
            if (finding.severity() == preflight::Severity::Error)
                errors.push_back(std::move(finding));
    }
    if (errors.empty())
        return true;
    QString text = ctx.str(preflight::Entry_Update_Errors_Found);
    constexpr size_t shownLines = 15;
    for (size_t i = 0; i < errors.size() && i < shownLines; ++i)
        text += QStringLiteral("\n") + toQ(preflight::findingPlace(errors[i])) + QStringLiteral(": ") +
                toQ(preflight::findingText(errors[i], ctx.strings));
    if (errors.size() > shownLines)
        text += QStringLiteral("\n\u2026 (+%1)").arg(errors.size() - shownLines);
    text += QStringLiteral("\n\n") + ctx.str(preflight::Entry_Update_Write_Anyway);
    return ctx.prompts.question(parent, text);
}

} // namespace

bool compileAndWriteImage(AppContext& ctx, QWidget* parent) {
    if (!preflightAllowsWriting(ctx, parent))
        return false;
    const StepOutcome outcome = compileAndWrite(ctx.state);
    if (outcome.error) {
        // The update window must not open over a stale or missing image.
        ctx.prompts.error(parent, ctx.str(image::Entry_Image_Not_Written) + toQ(*outcome.error));
        return false;
    }
    if (!outcome.warnings.empty()) {
        QString text = ctx.str(image::Entry_Image_Remarks);
        // A hand-edited document can give hundreds of remarks: the message shows the first ones.
        constexpr size_t shownLines = 15;
        for (size_t i = 0; i < outcome.warnings.size() && i < shownLines; ++i)
            text +=
                QStringLiteral("\n") + ctx.str(outcome.warnings[i].entry()) + toQ(outcome.warnings[i].where);
        if (outcome.warnings.size() > shownLines)
            text += QStringLiteral("\n\u2026 (+%1)").arg(outcome.warnings.size() - shownLines);
        ctx.prompts.information(parent, text);
    }
    return true;
}

} // namespace uc::ui

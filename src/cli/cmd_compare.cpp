/*
 * Implements diff and import-image. Both read images through readImageFile, which accepts only a
 * regular file of exactly image::Image_Size bytes. diff also accepts a project folder, which
 * sideBytes compiles in memory and serializes, so either way both sides become byte strings. diff
 * prints the field differences as text lines or one JSON object and reports bad checksums on err.
 * import-image creates a new project under the workspace's PROJECTS folder and reports on err what
 * the project could not take over.
 */
#include <CLI/CLI.hpp>

#include <filesystem>
#include <memory>
#include <optional>

#include "cli/commands.hpp"
#include "core/app/workspace_paths.hpp"
#include "core/i18n/string_table.hpp"
#include "core/image/image_compare.hpp"
#include "core/image/image_compiler.hpp"
#include "core/image/image_rebuild.hpp"
#include "core/platform/file_read.hpp"

namespace uc::cli {

namespace fs = std::filesystem;

namespace {

// diff: 0 equal, 1 different, 2 usage, 3 a side cannot be read or compiled.
constexpr int Exit_Diff_Different = 1;
// diff keeps its own codes so a script can tell a difference (1) from a side that could not be
// read or compiled (3).
constexpr int Exit_Diff_Unreadable = 3;

// The bytes of an image file, or the reason it is not one.
std::optional<std::string> readImageFile(const fs::path& file, std::string& why) {
    // The not-a-file reason is tested before existence, so its message takes precedence over the
    // generic one below.
    if (const auto notAFile = platform::notAFileReason(file)) {
        why = *notAFile;
        return std::nullopt;
    }
    std::error_code ec;
    if (!fs::is_regular_file(file, ec)) {
        why = "no such file or project folder";
        return std::nullopt;
    }
    // The read is capped one byte above the image size, so a longer file shows up as TooLarge or
    // as a size mismatch instead of being read whole.
    const platform::FileRead read = platform::readRegularFile(file, image::Image_Size + 1);
    if (read.failure == platform::FileRead::Failure::TooLarge ||
        (read.ok() && read.bytes.size() != image::Image_Size)) {
        // The actual size is named when the file was read; for TooLarge only the bound is known,
        // giving a message such as "more than N bytes instead of N".
        why = "not a configuration image (" +
              (read.ok() ? std::to_string(read.bytes.size())
                         : std::string("more than ") + std::to_string(image::Image_Size)) +
              " bytes instead of " + std::to_string(image::Image_Size) + ")";
        return std::nullopt;
    }
    // Read failures other than TooLarge keep the reader's own reason.
    if (!read.ok()) {
        why = read.reason;
        return std::nullopt;
    }
    return read.bytes;
}

// One side of a comparison: a project folder compiled in memory, or an image file.
std::optional<std::string> sideBytes(const std::string& side, const char* label, Streams io) {
    const fs::path path(side);
    std::error_code ec;
    // A folder is compiled like compile does, but only in memory; anything else is treated as an
    // image file.
    if (fs::is_directory(path, ec)) {
        // A folder without either document compiles to the defaults: likely the wrong folder.
        if (!fs::exists(app::parGenFile(path), ec) && !fs::exists(app::snmpTrapFile(path), ec))
            io.err << label << ": warning: " << path.string()
                   << " holds neither ParGen.xml nor SNMP_Trap.xml: compared as a project without them\n";
        // A compile error makes this side unreadable, while compile warnings are printed with the
        // side's label and the comparison goes on.
        const image::CompileResult compiled = image::compileProject(path);
        if (!compiled.ok()) {
            io.err << label << ": " << compiled.error << "\n";
            return std::nullopt;
        }
        for (const image::CompileWarning& w : compiled.warnings)
            io.err << label << ": warning: " << w.text() << "\n";
        return image::serializeImage(*compiled.image);
    }
    std::string why;
    std::optional<std::string> bytes = readImageFile(path, why);
    if (!bytes)
        io.err << label << ": " << path.string() << ": " << why << "\n";
    return bytes;
}

struct DiffOptions {
    std::string a;
    std::string b;
    bool json = false;
};

int runDiff(const DiffOptions& o, Streams io) {
    // Both sides are read before either result is tested, so problems with a and b are reported
    // together in one run.
    const std::optional<std::string> a = sideBytes(o.a, "a", io);
    const std::optional<std::string> b = sideBytes(o.b, "b", io);
    if (!a || !b)
        return Exit_Diff_Unreadable;
    const image::ImageComparison c = image::compareImages(*a, *b);
    if (o.json) {
        // In JSON mode no per-field lines are printed; the differences are only in the JSON
        // object.
        io.out << image::comparisonToJson(c);
    } else {
        for (const image::FieldDifference& d : c.differences)
            io.out << image::differenceLine(d, {"a", "b"}) << "\n";
    }
    // Checksum problems are reported on err only; the exit code depends solely on c.equal().
    if (!c.a.ok())
        io.err << "a: the checksum is " << image::checksumText(c.a) << "\n";
    if (!c.b.ok())
        io.err << "b: the checksum is " << image::checksumText(c.b) << "\n";
    return c.equal() ? Exit_Done : Exit_Diff_Different;
}

struct ImportOptions {
    std::string imageFile;
    std::string workspace;
    std::string name;
};

int runImport(const ImportOptions& o, Streams io) {
    const fs::path workspace(o.workspace);
    std::error_code ec;
    // The workspace must already exist; only the PROJECTS folder beneath it is created.
    if (!fs::is_directory(workspace, ec)) {
        io.err << "Workspace folder not found: " << workspace.string() << "\n";
        return Exit_Failed;
    }
    std::string why;
    // The image is checked before anything is created in the workspace.
    const std::optional<std::string> bytes = readImageFile(o.imageFile, why);
    if (!bytes) {
        io.err << o.imageFile << ": " << why << "\n";
        return Exit_Failed;
    }
    // PROJECTS is made here when missing, as New does.
    const fs::path projects = app::projectsFolder(workspace);
    if (!fs::is_directory(projects, ec))
        fs::create_directory(projects, ec);
    const image::ImportResult r = image::importImage(projects, o.name, *bytes);
    // A nonzero refusedEntry is a built-in text entry explaining the refusal and is tested before
    // the general error string.
    if (r.refusedEntry != 0) {
        io.err << i18n::builtInText(r.refusedEntry) << "\n";
        return Exit_Failed;
    }
    if (!r.error.empty()) {
        io.err << "The project could not be created: " << r.error << "\n";
        return Exit_Failed;
    }
    // Notes and fields that the new project could not hold go to err, so out carries only the new
    // project's folder path for scripts to capture.
    for (const std::string& note : r.notes)
        io.err << "note: " << note << "\n";
    for (const image::FieldDifference& d : r.differences)
        io.err << "not carried: " << image::differenceLine(d, {"image", "project"}) << "\n";
    io.out << r.projectDir.string() << "\n";
    return Exit_Done;
}

} // namespace

void setupCompare(CLI::App& app, Streams io, int& exitCode) {
    auto diffOpts = std::make_shared<DiffOptions>();
    CLI::App* diff = app.add_subcommand(
        "diff", "Compare two configurations field by field (exit 0 equal, 1 different, 3 a side unreadable)");
    // Whether each side is a folder or a file is decided at run time by sideBytes, not by the
    // parser.
    diff->add_option("A", diffOpts->a, "A project folder (compiled in memory) or an image file")->required();
    diff->add_option("B", diffOpts->b, "A project folder (compiled in memory) or an image file")->required();
    diff->add_flag("--json", diffOpts->json, "Print one JSON object");
    diff->callback([diffOpts, io, &exitCode] { exitCode = runDiff(*diffOpts, io); });

    auto importOpts = std::make_shared<ImportOptions>();
    CLI::App* import =
        app.add_subcommand("import-image", "Create a project from a configuration image (as New names it)");
    import->add_option("IMAGE", importOpts->imageFile, "Image file (26624 bytes)")->required();
    import->add_option("WORKSPACE", importOpts->workspace, "The workspace folder")->required();
    import->add_option("NAME", importOpts->name, "The project name, used as the folder name")->required();
    import->callback([importOpts, io, &exitCode] { exitCode = runImport(*importOpts, io);
});
} // namespace uc::cli

} // namespace uc::cli

/*
 * Implements compile and dump. compile turns a project folder into its configuration image in
 * memory and prints warnings on err. It then writes the serialized bytes either to the project's
 * own image path or to --output. dump accepts only a regular file of exactly image::Image_Size
 * bytes, decodes it, and prints a text or JSON description. Both print only their result on out:
 * the written path or the description.
 */
#include <CLI/CLI.hpp>

#include <filesystem>
#include <memory>

#include "cli/commands.hpp"
#include "core/image/image_compiler.hpp"
#include "core/image/image_dump.hpp"
#include "core/platform/atomic_file.hpp"
#include "core/platform/file_read.hpp"

namespace uc::cli {

namespace fs = std::filesystem;

namespace {

struct CompileOptions {
    std::string projectDir;
    std::string output;
};

struct DumpOptions {
    std::string imageFile;
    bool json = false;
};

int runCompile(const CompileOptions& o, Streams io) {
    const fs::path project(o.projectDir);
    const image::CompileResult result = image::compileProject(project);
    // A compile error stops before anything is written, while warnings are printed and compiling
    // still produces an image.
    if (!result.ok()) {
        io.err << result.error << "\n";
        return Exit_Failed;
    }
    for (const image::CompileWarning& w : result.warnings)
        io.err << "warning: " << w.text() << "\n";
    const std::string bytes = image::serializeImage(*result.image);
    fs::path target;
    platform::Status written;
    // Without --output the project's own writer stores the image and target is only used for
    // printing; with it, the bytes go through writeFileAtomic to the given path.
    if (o.output.empty()) {
        target = image::projectImagePath(project);
        written = image::writeProjectImage(project, bytes);
    } else {
        target = o.output;
        written = platform::writeFileAtomic(target, bytes);
    }
    if (!written.ok()) {
        io.err << written.error() << "\n";
        return Exit_Failed;
    }
    io.out << target.string() << "\n";
    return Exit_Done;
}

int runDump(const DumpOptions& o, Streams io) {
    const fs::path file(o.imageFile);
    std::error_code ec;
    if (const auto notAFile = platform::notAFileReason(file)) {
        io.err << file.string() << ": " << *notAFile << "\n";
        return Exit_Failed;
    }
    if (!fs::is_regular_file(file, ec)) {
        io.err << file.string() << ": no such file\n";
        return Exit_Failed;
    }
    // The size is checked from the directory entry before reading; if it cannot be had, the
    // message shows 0 bytes.
    const auto size = fs::file_size(file, ec);
    if (ec || size != image::Image_Size) {
        io.err << file.string() << ": not a configuration image (" << (ec ? 0 : size) << " bytes instead of "
               << image::Image_Size << ")\n";
        return Exit_Failed;
    }
    // The file may change between the size check and the read, so the read length is checked
    // again.
    const platform::FileRead read = platform::readRegularFile(file, image::Image_Size);
    if (!read.ok() || read.bytes.size() != image::Image_Size) {
        io.err << file.string() << ": cannot be read" << (read.ok() ? "" : " (" + read.reason + ")") << "\n";
        return Exit_Failed;
    }
    const image::DecodedImage decoded = image::decodeImage(read.bytes);
    // The description is printed even with a wrong checksum; only the err line and the exit code
    // mark it.
    io.out << (o.json ? image::imageToJson(decoded) : image::describeImage(decoded));
    if (!decoded.checksumOk()) {
        io.err << file.string() << ": the checksum is wrong\n";
        return Exit_Failed;
    }
    return Exit_Done;
}

} // namespace

void setupImage(CLI::App& app, Streams io, int& exitCode) {
    auto compileOpts = std::make_shared<CompileOptions>();
    CLI::App* compile =
        app.add_subcommand("compile", "Compile a project's documents into its configuration image");
    compile
        ->add_option("PROJECT_DIR", compileOpts->projectDir,
                     "Project folder holding ParGen.xml and SNMP_Trap.xml")
        ->required();
    compile->add_option("-o,--output", compileOpts->output,
                        "Image file to write (default PROJECT_DIR/bin/bank.bin)");
    compile->callback([compileOpts, io, &exitCode] { exitCode = runCompile(*compileOpts, io); });

    auto dumpOpts = std::make_shared<DumpOptions>();
    CLI::App* dump = app.add_subcommand("dump", "Describe a configuration image");
    dump->add_option("IMAGE", dumpOpts->imageFile, "Image file (26624 bytes)")->required();
    dump->add_flag("--json", dumpOpts->json, "Print one JSON object");
    dump->callback([dumpOpts, io, &exitCode] { exitCode = runDump(*dumpOpts, io); });
}

} // namespace uc::cli

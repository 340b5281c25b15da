// Any bytes as the update job Ethernet_Update.xml through the update tool's reader. "@DIR@" in the
// input stands for a folder that holds MASTER/Sim51820.sim (a firmware image) and
// PROJECTS/P/bin/bank.bin (a configuration image), so that jobs reach their operations. The
// reader gives a plan that the boot protocol can carry out, or a message; never a crash.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "boot/boot_protocol.hpp"
#include "boot/update_plan.hpp"
#include "core/image/image_layout.hpp"

namespace fs = std::filesystem;

namespace {

void put(const fs::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out)
        std::abort();
}

struct Workspace {
    fs::path path;
    Workspace() {
        std::string pattern = (fs::temp_directory_path() / "uc51820_fuzz_job_XXXXXX").string();
        if (!::mkdtemp(pattern.data()))
            std::abort();
        path = pattern;
        fs::create_directories(path / "MASTER");
        fs::create_directories(path / "PROJECTS" / "P" / "bin");
        put(path / "MASTER" / "Sim51820.sim", std::string(3000, '\xA5'));
        // A configuration image with its checksum right, so that jobs get past the bank checks.
        std::string image(uc::image::Image_Size, '\x5A');
        const uint32_t sum = uc::image::parameterChecksum(image);
        for (int i = 0; i < 4; ++i)
            image[uc::image::Checksum_Offset + i] = static_cast<char>(sum >> (8 * i));
        put(path / "PROJECTS" / "P" / "bin" / "bank.bin", image);
    }
    ~Workspace() {
        std::error_code ec;
        fs::remove_all(path, ec);
    }
};

const fs::path& workspace() {
    static const Workspace w;
    return w.path;
}

[[noreturn]] void fail(const char* what, const std::string& detail) {
    std::fprintf(stderr, "%s: %s\n", what, detail.c_str());
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string job(reinterpret_cast<const char*>(data), size);
    const std::string folder = workspace().string();
    for (size_t at = job.find("@DIR@"); at != std::string::npos; at = job.find("@DIR@", at + folder.size()))
        job.replace(at, 5, folder);
    const fs::path file = workspace() / "Ethernet_Update.xml";
    put(file, job);

    const auto result = uc::boot::readUpdatePlan(file);
    if (const auto* message = std::get_if<std::string>(&result)) {
        if (message->rfind("The update job ", 0) != 0)
            fail("a message that does not name the job", *message);
        return 0;
    }
    const auto& plan = std::get<uc::boot::UpdatePlan>(result);
    if (plan.applicationPort == 0 || plan.bootPort == 0 || plan.bootPortSec == 0)
        fail("a port 0", "");
    if (plan.protectionAddress >= uc::boot::Flash_Size)
        fail("protection address", "");
    for (const auto& op : plan.operations) {
        const auto bank = uc::boot::bankRange(op.bankType);
        if (!bank)
            fail("an operation without a memory bank", "");
        if (op.data.empty())
            fail("an operation without data", op.file.string());
        if (op.start < bank->begin || op.start > bank->end || op.data.size() > bank->end - op.start)
            fail("an image outside its bank", op.file.string());
        if (op.port == 0 || op.portSec == 0)
            fail("an operation with port 0", "");
        if (op.writeWid && op.widData.empty())
            fail("internal data without bytes", "");
        if (op.cssAddress > uc::boot::Flash_Size - 16)
            fail("CSS address", "");
    }
    return 0;
}

/*
 * Compiles every folder under the test data whose name starts with image_ and compares the result
 * byte for byte with the bank.bin stored in it. A mismatch reports the first differing offset and
 * both byte values, and the loop goes on to the next folder.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "core/image/image_compiler.hpp"
#include "support/temp_dir.hpp"

// Every tests/data/image_*/ folder holds a project's documents and the image they must give.
namespace uc::test {
namespace {

namespace fs = std::filesystem;

std::vector<fs::path> goldenFolders() {
    std::vector<fs::path> folders;
    for (const auto& entry : fs::directory_iterator(testDataDir()))
        if (entry.is_directory() && entry.path().filename().string().rfind("image_", 0) == 0)
            folders.push_back(entry.path());
    // directory_iterator gives no fixed order, so sorting keeps the failures in the same order on
    // every run.
    std::sort(folders.begin(), folders.end());
    return folders;
}

TEST(ImageGolden, EveryDataFolderCompilesToItsImage) {
    const auto folders = goldenFolders();
    // Stops a wrong data path from passing with nothing checked.
    ASSERT_FALSE(folders.empty());
    for (const fs::path& folder : folders) {
        SCOPED_TRACE(folder.filename().string());
        const auto result = image::compileProject(folder);
        ASSERT_TRUE(result.ok()) << result.error;
        const std::string actual = image::serializeImage(*result.image);
        const std::string expected = readFile(folder / "bank.bin");
        ASSERT_EQ(expected.size(), image::Image_Size);
        if (actual == expected)
            continue;
        size_t at = 0;
        // Walks to the first byte where the two images differ.
        while (actual[at] == expected[at])
            ++at;
        // Bytes are cast to unsigned char, so values print from 0 to 255.
        ADD_FAILURE() << "first difference at offset " << at << ": "
                      << int(static_cast<unsigned char>(actual[at])) << " instead of "
                      << int(static_cast<unsigned char>(expected[at]));
    }
}

} // namespace
} // namespace uc::test

// Must not build: a caller that drops the outcome of a write. The test that compiles this file
// with -Werror expects the compiler to refuse it.
#include "core/platform/atomic_file.hpp"

void saveQuietly() {
    uc::platform::writeFileAtomic("out.bin", "bytes");
}

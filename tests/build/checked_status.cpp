// Builds: the same write with its outcome looked at. Keeps the refusal of ignored_status.cpp
// honest (the file compiles once the failure is handled).
#include "core/platform/atomic_file.hpp"

bool saveChecked() {
    return uc::platform::writeFileAtomic("out.bin", "bytes").ok();
}

#include "ui/image/update_device_step.hpp"

namespace uc::ui {

bool compileAndWriteImage(AppContext&, QWidget*) { return false; }

} // namespace uc::ui

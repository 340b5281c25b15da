#include "ui/generators/mib_step.hpp"

namespace uc::ui {

void runMibStep(AppContext&, QWidget*) {}

} // namespace uc::ui

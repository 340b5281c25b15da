#include "ui/generators/gsdml_step.hpp"

namespace uc::ui {

void runGsdmlSaveStage(AppContext&, QWidget*, const QString&) {}

} // namespace uc::ui

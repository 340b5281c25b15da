#pragma once

class QWidget;

namespace uc::ui {

// Gives every button, check box, page tab and captioned field of `window` an Alt+letter key, each
// letter once in the window, from the texts the window has just set: the string table's texts
// stay as they are, the "&" is put into the widget's text here. A letter that starts the text or
// one of its words is taken first; the default button chooses first, then the other buttons, the
// tick boxes, the tabs and the captions, each in the order of the keyboard. A "&" the text holds
// itself shows as written. Called by a window each time it sets its texts; calling it again with
// the texts unchanged gives the same keys.
void assignMnemonics(QWidget* window);

} // namespace uc::ui

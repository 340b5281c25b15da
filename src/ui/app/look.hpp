#pragma once

#include <QColor>
#include <QString>
#include <optional>

class QLabel;
class QWidget;

// The configurator's look on its main window and title bands: grey captions in Verdana (the
// desktop's own family where Verdana is not installed) and silver rules. They are set as fonts and
// palettes, not as style sheets: one style sheet puts the window under Qt's style sheet engine,
// which costs more at start-up than the whole window.
namespace uc::ui::look {

inline constexpr QColor Caption_Colour{110, 110, 110};
inline constexpr QColor Code_Colour{128, 128, 128}; // the software code in the title band
inline constexpr QColor Rule_Colour{192, 192, 192};
inline constexpr QColor Band_Rule_Colour{200, 200, 200};

// Verdana when the font database has it; else nothing, and captions keep the application font's
// family. Found once. (A family the database lacks would send every text in it through fontconfig's
// fallback search, and naming the family the application font resolves to would load its faces a
// second time under that name.)
QString captionFamily();

struct Caption {
    bool bold = false;
    int pointSize = 0; // 0: the application font's size
    bool underline = false;
    QColor colour = Caption_Colour;
};
void setCaption(QLabel* label, const Caption& caption);

// The colour of a widget's text, and of a plain line or box frame (Rule_Colour for the rules);
// nothing gives it back the colour it inherits.
void setTextColour(QWidget* widget, std::optional<QColor> colour);

} // namespace uc::ui::look

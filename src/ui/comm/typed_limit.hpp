#pragma once

#include <QString>
#include <QValidator>

class QLineEdit;

namespace uc::ui {

// Limits what the user types or pastes into an edit field, never what the program puts there
// with setText: a user's edit may not make the text longer than `maxChars` characters (code
// points) unless it does not make it longer at all, so a longer text from a document is shown and
// saved whole and may still be shortened. With `lowerCase`, the letters the user adds become lower
// case; letters already in the field stay as they are.
class TypedLimit final : public QValidator {
public:
    // Installs itself on `field`.
    TypedLimit(QLineEdit* field, int maxChars, bool lowerCase);
    State validate(QString& input, int& pos) const override;

    int maxChars() const { return m_maxChars; }
    bool lowerCase() const { return m_lowerCase; }

private:
    QLineEdit* m_field;
    int m_maxChars;
    bool m_lowerCase;
    QString m_last; // the field's text before the edit being validated
};

} // namespace uc::ui

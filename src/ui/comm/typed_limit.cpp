#include "ui/comm/typed_limit.hpp"

#include <QLineEdit>

namespace uc::ui {

namespace {

qsizetype codePoints(const QString& s) {
    return s.toUcs4().size();
}

} // namespace

TypedLimit::TypedLimit(QLineEdit* field, int maxChars, bool lowerCase)
    : QValidator(field), m_field(field), m_maxChars(maxChars), m_lowerCase(lowerCase), m_last(field->text()) {
    field->setValidator(this);
    connect(field, &QLineEdit::textChanged, this, [this](const QString& text) { m_last = text; });
}

QValidator::State TypedLimit::validate(QString& input, int& pos) const {
    // setText clears the field's edit history and its modified flag, so a text put in by the
    // program (or an undo back to it) passes as it is.
    if (!m_field->isModified())
        return Acceptable;

    if (m_lowerCase && input != m_last) {
        // What the edit put in lies between the text kept before it and the text kept after it.
        qsizetype head = 0;
        while (head < input.size() && head < m_last.size() && input[head] == m_last[head])
            ++head;
        qsizetype tail = 0;
        while (tail < input.size() - head && tail < m_last.size() - head &&
               input[input.size() - 1 - tail] == m_last[m_last.size() - 1 - tail])
            ++tail;
        const qsizetype length = input.size() - head - tail;
        if (length > 0) {
            const QString lowered = input.mid(head, length).toLower();
            input.replace(head, length, lowered);
            if (pos >= head + length)
                pos += static_cast<int>(lowered.size() - length);
        }
    }
    const qsizetype chars = codePoints(input);
    if (chars > m_maxChars && chars > codePoints(m_last))
        return Invalid;
    return Acceptable;
}

} // namespace uc::ui

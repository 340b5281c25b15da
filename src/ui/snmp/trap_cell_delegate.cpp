/*
 * Edits one trap grid, choosing each cell's editor from the column facts of the table kind. Model
 * column n uses fact n-1, and column 0 has no fact, so it gets the default editor. List columns
 * get a combo box, which can be fixed, editable, or a position list from 0 to positionCount-1;
 * other columns get the default editor with its length capped. Typed positions are checked before
 * they are stored, and checkable cells toggle on a left click or Space. When enterJumps returns
 * true, Enter commits and closes the editor and then calls onEnterJump.
 */
#include "ui/snmp/trap_cell_delegate.hpp"

#include <QComboBox>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>

#include "core/snmp/trap_csv.hpp"
#include "ui/platform/app_context.hpp"
#include "ui/snmp/trap_table_model.hpp"

namespace uc::ui {

namespace {

// Gives the position texts 0 to count-1. For example, count 3 gives "0", "1", "2", and a count of
// 0 or less gives an empty list.
QStringList numbers(int count) {
    QStringList list;
    list.reserve(count);
    for (int i = 0; i < count; ++i)
        list << QString::number(i);
    return list;
}

} // namespace

TrapCellDelegate::TrapCellDelegate(snmp::TrapKind kind, int positionCount, QObject* parent)
    : QStyledItemDelegate(parent), m_kind(kind), m_positionCount(positionCount) {}

const snmp::ColumnFact* TrapCellDelegate::fact(int column) const {
    const auto columns = snmp::trapTableFacts(m_kind).columns;
    // Model column 1 maps to facts entry 0, and column 0 or any column past the last fact gives
    // nullptr.
    if (column < 1 || static_cast<size_t>(column) > columns.size())
        return nullptr;
    return &columns[static_cast<size_t>(column - 1)];
}

QStringList TrapCellDelegate::listItems(int column) const {
    const snmp::ColumnFact* f = fact(column);
    if (!f)
        return {};
    // Position lists are not stored in the facts. They are built from m_positionCount, so their
    // length follows the table's data area.
    if (f->editor == snmp::CellEditor::PositionList)
        return numbers(m_positionCount);
    QStringList list;
    for (const std::string_view item : f->items)
        list << QString::fromUtf8(item.data(), static_cast<qsizetype>(item.size()));
    return list;
}

bool TrapCellDelegate::isEditableList(int column) const {
    const snmp::ColumnFact* f = fact(column);
    return f && f->editor == snmp::CellEditor::EditableList;
}

int TrapCellDelegate::lengthLimit(int column) const {
    const snmp::ColumnFact* f = fact(column);
    // A result of 0 means no limit. setEditorData then falls back to 32767, the QLineEdit default.
    return f ? f->maxLength : 0;
}

QWidget* TrapCellDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                        const QModelIndex& index) const {
    QWidget* editor = nullptr;
    const QStringList items = listItems(index.column());
    // A column gets a combo box only when its list has items. A position list with a count of 0 or
    // less therefore falls back to the default editor.
    if (!items.isEmpty()) {
        auto* combo = new QComboBox(parent);
        const snmp::ColumnFact* f = fact(index.column());
        const bool position = f && f->editor == snmp::CellEditor::PositionList;
        combo->setEditable(isEditableList(index.column()) || position);
        combo->addItems(items);
        combo->setMaxVisibleItems(16);
        if (position) {
            // A typed position is taken as typed: no completion from the list, only numbers in it.
            combo->setCompleter(nullptr);
            combo->setInsertPolicy(QComboBox::NoInsert);
            // With 1024 positions, only whole numbers from 0 to 1023 can be typed.
            combo->setValidator(new QIntValidator(0, m_positionCount - 1, combo));
        }
        if (combo->lineEdit())
            combo->lineEdit()->installEventFilter(const_cast<TrapCellDelegate*>(this));
        editor = combo;
    } else {
        editor = QStyledItemDelegate::createEditor(parent, option, index);
    }
    if (editor)
        editor->setObjectName(QStringLiteral("CellEditor"));
    return editor;
}

void TrapCellDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
    const QString text = index.data(Qt::EditRole).toString();
    // A hand-edited value longer than the limit is shown whole rather than cut on the way in.
    const int limit = lengthLimit(index.column());
    if (auto* combo = qobject_cast<QComboBox*>(editor)) {
        if (combo->isEditable()) {
            // The cap is the larger of the limit and the stored text's length. With a limit of 16
            // and a 20-character value, the cap is 20, so opening the editor never shortens the
            // value.
            combo->lineEdit()->setMaxLength(limit > 0 ? std::max<int>(limit, static_cast<int>(text.size()))
                                                      : 32767);
            combo->setEditText(text);
            // Typing replaces the value, as in every other text cell.
            combo->lineEdit()->selectAll();
            return;
        }
        int at = combo->findText(text);
        if (at < 0) { // a value the list does not hold stays as it is unless another is picked
            // Inserting the unknown value at the top means that committing without a pick writes
            // back the same text.
            combo->insertItem(0, text);
            at = 0;
        }
        combo->setCurrentIndex(at);
        return;
    }
    if (auto* line = qobject_cast<QLineEdit*>(editor)) {
        line->setMaxLength(limit > 0 ? std::max<int>(limit, static_cast<int>(text.size())) : 32767);
        line->setText(text);
        return;
    }
    QStyledItemDelegate::setEditorData(editor, index);
}

void TrapCellDelegate::setModelData(QWidget* editor, QAbstractItemModel* model,
                                    const QModelIndex& index) const {
    if (auto* combo = qobject_cast<QComboBox*>(editor)) {
        const QString text = combo->currentText();
        if (const snmp::ColumnFact* f = fact(index.column());
            f && f->editor == snmp::CellEditor::PositionList) {
            // Only a position of the data area (or none) is taken; anything else keeps the old value.
            std::string value = toStd(text);
            // Facts are indexed from column-1, as in fact(). The value stored is the string after
            // fitTrapCell has seen it, and only a result of Fits lets it reach the model.
            if (snmp::fitTrapCell(m_kind, static_cast<size_t>(index.column() - 1), value, m_positionCount) !=
                snmp::CellFit::Fits)
                return;
            model->setData(index, toQ(value), Qt::EditRole);
            return;
        }
        // Other lists store the shown text as it is, including a value typed into an editable
        // list.
        model->setData(index, text, Qt::EditRole);
        return;
    }
    QStyledItemDelegate::setModelData(editor, model, index);
}

bool TrapCellDelegate::editorEvent(QEvent* event, QAbstractItemModel* model,
                                   const QStyleOptionViewItem& option, const QModelIndex& index) {
    // Only checkable cells get the toggle handling below. Every other cell keeps the default
    // behaviour.
    if (!(index.flags() & Qt::ItemIsUserCheckable))
        return QStyledItemDelegate::editorEvent(event, model, option, index);
    const auto toggle = [&] {
        const bool checked = index.data(Qt::CheckStateRole).toInt() == Qt::Checked;
        // The new state is written through the model, just like a typed value.
        return model->setData(index, checked ? Qt::Unchecked : Qt::Checked, Qt::CheckStateRole);
    };
    switch (event->type()) {
    case QEvent::MouseButtonRelease: {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        // A release outside the cell, after the pointer was dragged away, does not toggle.
        if (mouse->button() != Qt::LeftButton || !option.rect.contains(mouse->position().toPoint()))
            return false;
        return toggle();
    }
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        // Swallowed so that a double click does not toggle twice.
        return static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton;
    case QEvent::KeyPress: {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Other keys return false and are left to the view.
        if (key == Qt::Key_Space || key == Qt::Key_Select)
            return toggle();
        return false;
    }
    default:
        return false;
    }
}

bool TrapCellDelegate::eventFilter(QObject* object, QEvent* event) {
    // The jump applies only when enterJumps is set and returns true. Otherwise Enter keeps the
    // default editor handling.
    if (event->type() == QEvent::KeyPress && enterJumps && enterJumps()) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            QWidget* editor = qobject_cast<QWidget*>(object);
            // The line edit of an editable list belongs to the list.
            if (editor && qobject_cast<QComboBox*>(editor->parentWidget()))
                editor = editor->parentWidget();
            if (editor) {
                emit commitData(editor);
                // NoHint keeps the view from moving the current cell by itself, which leaves the
                // move to onEnterJump.
                emit closeEditor(editor, QAbstractItemDelegate::NoHint);
            }
            if (onEnterJump)
                onEnterJump();
            // The key is consumed, so the combo or line edit never sees this Enter.
            return true;
        }
    }
    // Keys in the line edit of an editable list (Enter, Tab, Escape) act on the list, the cell's editor.
    if (auto* line = qobject_cast<QLineEdit*>(object))
        if (auto* combo = qobject_cast<QComboBox*>(line->parentWidget()))
            return QStyledItemDelegate::eventFilter(combo, event);
    return QStyledItemDelegate::eventFilter(object, event);
}

} // namespace uc::ui

// What the communication settings window does: filling, checks, saving, the two exits, the "."
// key of the address fields and keeping the window on the screen.
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScreen>
#include <QShowEvent>

#include "core/comm/pargen_checks.hpp"
#include "core/comm/pargen_document.hpp"
#include "core/comm/pargen_writer.hpp"
#include "core/platform/atomic_file.hpp"
#include "core/preflight/editor_input.hpp"
#include "core/preflight/lint.hpp"
#include "ui/comm/pargen_window.hpp"
#include "ui/platform/shared_entries.hpp"

namespace uc::ui {

namespace {

// String-table entries of this window's messages.
constexpr int Entry_Save_Failed = 1120;
constexpr int Entry_Read_Failed = 1121;
constexpr int Entry_Read_Failed_Kept = 1122;

template <size_t N> int indexOf(const std::array<QLineEdit*, N>& chain, const QLineEdit* field) {
    for (size_t i = 0; i < N; ++i)
        if (chain[i] == field)
            return static_cast<int>(i);
    return -1;
}

std::array<QLineEdit*, 12> chainOf(const std::array<QLineEdit*, 4>& a, const std::array<QLineEdit*, 4>& b,
                                   const std::array<QLineEdit*, 4>& c) {
    return {a[0], a[1], a[2], a[3], b[0], b[1], b[2], b[3], c[0], c[1], c[2], c[3]};
}

QWidget* keyWidget(const QWidget& window, std::string_view key);

} // namespace

void TFParGen::FormShow() {
    const std::filesystem::path path = m_ctx.state.ParGen_File;
    m_keepBadOnSave.clear();
    const comm::ParGenLoad load = comm::loadParGen(path);
    // A document that cannot be parsed reads as a missing one: the fallbacks show, never the
    // values of whatever was shown before.
    setFields(comm::parGenFieldsFrom(load.doc));
    if (load.error) {
        m_keepBadOnSave = path;
        m_ctx.prompts.error(this, m_ctx.str(Entry_Read_Failed) + toQ(*load.error) +
                                      m_ctx.str(Entry_Read_Failed_Kept));
    }
    if (GB_PROFINET_Visible)
        E_IP[0]->setFocus(Qt::TabFocusReason);
}

void TFParGen::showEvent(QShowEvent* event) {
    if (!event->spontaneous()) {
        FormShow();
        if (QScreen* s = screen()) {
            const QRect area = s->availableGeometry();
            move(area.center() - QPoint(frameGeometry().width() / 2, frameGeometry().height() / 2));
        }
    }
    QDialog::showEvent(event);
}

void TFParGen::FormActivate() {
    QScreen* s = screen();
    if (!s)
        return;
    const int screenTop = s->geometry().top();
    if (frameGeometry().top() < screenTop)
        move(frameGeometry().left(), screenTop);
}

void TFParGen::changeEvent(QEvent* event) {
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        FormActivate();
    QDialog::changeEvent(event);
}

void TFParGen::keyPressEvent(QKeyEvent* event) {
    // Escape is Cancel, with its question; the close box discards without asking.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        Btn_Cancel_Click();
        return;
    }
    QDialog::keyPressEvent(event);
}

bool TFParGen::checkFields() {
    const std::optional<comm::ParGenCheckFailure> failure = uc::comm::Controllo_Dati(fields());
    if (!failure)
        return true;
    m_ctx.prompts.error(this, m_ctx.str(failure->entry));
    // Help the user to the field that failed.
    QWidget* field = keyWidget(*this, failure->key);
    if (field && field->isVisible() && field->isEnabled())
        field->setFocus(Qt::TabFocusReason);
    return false;
}

bool TFParGen::save() {
    const std::filesystem::path path = m_ctx.state.ParGen_File;
    // The unreadable document that was read stays beside the new one; failing that, it is not
    // replaced.
    const platform::KeepOld keep = !m_keepBadOnSave.empty() && m_keepBadOnSave == path
                                       ? platform::KeepOld::AsBad
                                       : platform::KeepOld::No;
    if (const platform::Status saved = comm::saveParGen(path, fields(), keep); !saved.ok()) {
        m_ctx.prompts.error(this, m_ctx.str(Entry_Save_Failed) + toQ(saved.error()));
        return false;
    }
    m_keepBadOnSave.clear();
    return true;
}

void TFParGen::Btn_OK_Click() {
    if (!checkFields())
        return;
    if (!save())
        return; // the window stays open with the user's values
    accept();
}

void TFParGen::Btn_Cancel_Click() {
    if (Is_Change && !m_ctx.prompts.question(this, m_ctx.str(Entry_Discard_Question)))
        return;
    reject();
}

void TFParGen::On_Change() {
    if (m_filling)
        return;
    Is_Change = true;
    const QObject* s = sender();
    if (s == CB_SNMP_Version || s == CB_SNMP_Secure_Lev)
        Move_GroupBoxs();
    markFindings();
}

void TFParGen::On_Click() {
    if (m_filling)
        return;
    Is_Change = true;
    markFindings();
}

namespace {

// The widgets showing a ParGen.xml key (an address: the beginning of its four keys).
struct KeyWidgets {
    const char* key;
    const char* widget; // its objectName; for an address the octets' common beginning
    bool octets;
};
constexpr KeyWidgets Key_Widgets[] = {
    {"PROFINET_IP", "E_IP", true},
    {"PROFINET_SM", "E_SM", true},
    {"PROFINET_GAT", "E_GAT", true},
    {"PROFINET_PORT", "E_PORT", false},
    {"PROFINET_NAME_STA", "E_Profinet_Name_Station", false},
    {"PROFINET_NB_IN", "E_NB_IN_PROFINET", false},
    {"PROFINET_NB_OUT", "E_NB_OUT_PROFINET", false},
    {"SNMP_IP", "E_SNMP_IP", true},
    {"SNMP_SM", "E_SNMP_SM", true},
    {"SNMP_GAT", "E_SNMP_GAT", true},
    {"SNMP_Name_of_Station", "E_SNMP_Name_Of_Station", false},
    {"SNMP_Contact", "E_SNMP_Contact", false},
    {"SNMP_Location", "E_SNMP_Location", false},
    {"SNMP_VERSION", "CB_SNMP_Version", false},
    {"SNMP_VER3_USER", "E_SNMP_User", false},
    {"SNMP_VER3_SECURITY_LEVEL", "CB_SNMP_Secure_Lev", false},
    {"SNMP_VER3_AUTHORITY", "E_SNMP_Auth_Pass", false},
    {"SNMP_VER3_AUTHORITY_MODE", "CB_SNMP_Auth_Mode", false},
    {"SNMP_VER3_PRIVACY", "E_SNMP_Priv_Pass", false},
    {"SNMP_VER3_PRIVACY_MODE", "CB_SNMP_Priv_Mode", false},
};

// The widget showing a key of ParGen.xml ("PROFINET_IP3": E_IP3), or none.
QWidget* keyWidget(const QWidget& window, std::string_view key) {
    for (const KeyWidgets& k : Key_Widgets) {
        const std::string_view name(k.key);
        if (k.octets && key.size() == name.size() + 1 && key.substr(0, name.size()) == name &&
            key.back() >= '1' && key.back() <= '4')
            return window.findChild<QWidget*>(QString::fromLatin1(k.widget) + QLatin1Char(key.back()));
        if (!k.octets && key == name)
            return window.findChild<QWidget*>(QString::fromLatin1(k.widget));
    }
    return nullptr;
}

} // namespace

void TFParGen::markFindings() {
    // The fields as they stand, checked as the saved document would be (the access rows from the
    // project's SNMP_Trap.xml); OK still decides by its own checks alone.
    const snmp::TrapLoad trap = snmp::loadSnmpTrap(m_ctx.state.SNMP_Trap_File);
    struct Mark {
        bool error = false;
        QString text;
    };
    QHash<QWidget*, Mark> marks;
    for (const preflight::Finding& f : preflight::lintDocuments(preflight::parGenLoadOf(fields()), trap)) {
        if (f.document != preflight::Document::ParGen || f.field.empty())
            continue;
        for (const KeyWidgets& k : Key_Widgets) {
            if (f.field != k.key)
                continue;
            QList<QWidget*> targets;
            if (k.octets) {
                for (int i = 1; i <= 4; ++i)
                    if (auto* w = findChild<QWidget*>(QString::fromLatin1(k.widget) + QString::number(i)))
                        targets << w;
            } else if (auto* w = findChild<QWidget*>(QString::fromLatin1(k.widget))) {
                targets << w;
            }
            for (QWidget* w : targets) {
                Mark& m = marks[w];
                m.error = m.error || f.severity() == preflight::Severity::Error;
                if (!m.text.isEmpty())
                    m.text += QStringLiteral("\n");
                m.text += toQ(preflight::findingText(f, m_ctx.strings));
            }
        }
    }
    // Widgets marked before and not now get their own look and tip back.
    for (auto it = m_unmarked.begin(); it != m_unmarked.end();) {
        if (marks.contains(it.key())) {
            ++it;
            continue;
        }
        it.key()->setStyleSheet(it->first);
        it.key()->setToolTip(it->second);
        it = m_unmarked.erase(it);
    }
    for (auto it = marks.constBegin(); it != marks.constEnd(); ++it) {
        QWidget* w = it.key();
        if (!m_unmarked.contains(w))
            m_unmarked.insert(w, {w->styleSheet(), w->toolTip()});
        w->setStyleSheet(it->error ? QStringLiteral("border: 2px solid rgb(210,0,0);")
                                   : QStringLiteral("border: 2px solid rgb(230,150,0);"));
        w->setToolTip(it->text);
    }
}

QString TFParGen::findingTip(const QString& name) const {
    QWidget* w = findChild<QWidget*>(name);
    return w && m_unmarked.contains(w) ? w->toolTip() : QString();
}

bool TFParGen::KeyPress(QLineEdit* field, QKeyEvent* event) {
    if (event->text() != QStringLiteral("."))
        return false; // every other key passes unchanged
    for (const auto& chain : {chainOf(E_IP, E_SM, E_GAT), chainOf(E_SNMP_IP, E_SNMP_SM, E_SNMP_GAT)}) {
        const int i = indexOf(chain, field);
        if (i < 0)
            continue;
        if (i + 1 < static_cast<int>(chain.size())) {
            QLineEdit* next = chain[static_cast<size_t>(i + 1)];
            if (next->isVisible() && next->isEnabled())
                next->setFocus(Qt::TabFocusReason);
        }
        break;
    }
    return true; // the "." itself is discarded
}

bool TFParGen::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress)
        if (auto* field = qobject_cast<QLineEdit*>(watched))
            if (KeyPress(field, static_cast<QKeyEvent*>(event)))
                return true;
    return QDialog::eventFilter(watched, event);
}

} // namespace uc::ui

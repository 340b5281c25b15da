/*
 * Shows the PROFINET and SNMP settings of a ParGen document as widgets, and copies values between
 * those widgets and a comm::ParGenFields record in both directions. The constructor builds the
 * controls, gives them the current language's captions, then fills them with the fallback values.
 * setFields raises m_filling while it writes, so the change notifications it causes are not
 * counted as edits. It then marks the pre-flight findings, clears Is_Change and lays the boxes out
 * again. Set_Lang can run again on a language change: it rebuilds the version list but keeps the
 * chosen version.
 */
#include "ui/comm/pargen_window.hpp"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

#include "core/comm/pargen_keys.hpp"
#include "ui/app/title_panel.hpp"
#include "ui/platform/mnemonics.hpp"

namespace uc::ui {

namespace {

// Reads the four octet boxes of an address row in screen order, so out[0] is the leftmost octet.
// The text is taken as typed and is not checked.
std::array<std::string, 4> texts(const std::array<QLineEdit*, 4>& fields) {
    std::array<std::string, 4> out;
    for (size_t i = 0; i < 4; ++i)
        out[i] = toStd(fields[i]->text());
    return out;
}

// Writes the four strings into the octet boxes, index 0 into the leftmost box.
void setTexts(const std::array<QLineEdit*, 4>& fields, const std::array<std::string, 4>& values) {
    for (size_t i = 0; i < 4; ++i)
        fields[i]->setText(toQ(values[i]));
}

// String-table entries of this window (its checks' messages are beside the checks).
constexpr int Entry_Caption = 86;
constexpr int Entry_Subtitle = 87;
constexpr int Entry_Profinet_Box = 88;
constexpr int Entry_Ip = 89;
constexpr int Entry_Mask = 90;
constexpr int Entry_Gateway = 91;
constexpr int Entry_Port_Label = 92;
constexpr int Entry_Station_Name = 93;
constexpr int Entry_Bytes_In_Label = 97;
constexpr int Entry_Bytes_Out_Label = 98;
constexpr int Entry_OK = 149;
constexpr int Entry_Cancel = 150;
constexpr int Entry_Snmp_Station_Name = 864;
constexpr int Entry_Snmp_Box = 917;
constexpr int Entry_Snmp_Ip = 918;
constexpr int Entry_Snmp_Mask = 919;
constexpr int Entry_Snmp_Gateway = 920;
constexpr int Entry_Contact = 964;
constexpr int Entry_Location = 965;
constexpr int Entry_Collapse = 978;
constexpr int Entry_Expand = 979;
constexpr int Entry_Version = 980;
constexpr int Entry_Version_1 = 981;
constexpr int Entry_Version_3 = 983;
constexpr int Entry_User = 984;
constexpr int Entry_Security_Level = 985;
constexpr int Entry_Authority = 986;
constexpr int Entry_Authority_Mode = 987;
constexpr int Entry_Privacy = 988;
constexpr int Entry_Privacy_Mode = 989;

// An index outside the list selects the first entry instead. For example, 5 or -1 on a three-entry
// list both select index 0, so a bad value from a document never leaves a combo box without a
// selection.
void select(QComboBox* list, int index) {
    list->setCurrentIndex(index >= 0 && index < list->count() ? index : 0);
}

} // namespace

// FormCreate has to run first, because Set_Lang and setFields dereference the controls it creates.
TFParGen::TFParGen(AppContext& ctx, QWidget* parent) : QDialog(parent), m_ctx(ctx) {
    FormCreate();
    Set_Lang();
    // Before the first filling the fields hold the fallbacks of a missing document.
    setFields(comm::parGenFallbackFields());
}

void TFParGen::Set_Lang() {
    setWindowTitle(m_ctx.str(Entry_Caption));
    P_Title->setDescription(m_ctx.str(Entry_Subtitle));
    GB_PROFINET->setTitle(m_ctx.str(Entry_Profinet_Box));
    L_PROFINET_IP_Add->setText(m_ctx.str(Entry_Ip));
    L_PROFINET_Subnet_Mask->setText(m_ctx.str(Entry_Mask));
    CB_EN_GAT->setText(m_ctx.str(Entry_Gateway));
    L_PROFINET_Port->setText(m_ctx.str(Entry_Port_Label));
    L_PROFINET_Name_Station->setText(m_ctx.str(Entry_Station_Name));
    L_PROFINET_Byte_IN->setText(m_ctx.str(Entry_Bytes_In_Label));
    L_PROFINET_Byte_OUT->setText(m_ctx.str(Entry_Bytes_Out_Label));

    GB_SNMP->setTitle(m_ctx.str(Entry_Snmp_Box));
    L_SNMP_IP_Add->setText(m_ctx.str(Entry_Snmp_Ip));
    L_SNMP_SM_Add->setText(m_ctx.str(Entry_Snmp_Mask));
    CB_SNMP_En_Gat->setText(m_ctx.str(Entry_Snmp_Gateway));
    L_SNMP_Name_Of_Station->setText(m_ctx.str(Entry_Snmp_Station_Name));
    L_SNMP_Contact->setText(m_ctx.str(Entry_Contact));
    L_SNMP_Location->setText(m_ctx.str(Entry_Location));
    L_SNMP_Version->setText(m_ctx.str(Entry_Version));
    L_SNMP_User->setText(m_ctx.str(Entry_User));
    L_SNMP_Secure_Lev->setText(m_ctx.str(Entry_Security_Level));
    L_SNMP_Auth_Pass->setText(m_ctx.str(Entry_Authority));
    L_SNMP_Auth_Mode->setText(m_ctx.str(Entry_Authority_Mode));
    L_SNMP_Priv_Pass->setText(m_ctx.str(Entry_Privacy));
    L_SNMP_Priv_Mode->setText(m_ctx.str(Entry_Privacy_Mode));

    // The version list takes its entries from the table; the selection is kept ("3" at first).
    {
        // The old value is saved and put back, not simply cleared, so the flag stays raised if
        // Set_Lang runs inside a filling. Clearing and refilling the combo box fires index
        // changes, and those must not count as edits.
        const bool filling = m_filling;
        m_filling = true;
        // On the first call the list is still empty, so the selection defaults to
        // comm::Snmp_Version_3. On later calls the index chosen by the user survives the rebuild.
        const int version = CB_SNMP_Version->count() ? CB_SNMP_Version->currentIndex() : comm::Snmp_Version_3;
        CB_SNMP_Version->clear();
        // Adds one item for every table entry from Entry_Version_1 to Entry_Version_3 inclusive,
        // which makes three items, including the unnamed entry between them.
        for (int entry = Entry_Version_1; entry <= Entry_Version_3; ++entry)
            CB_SNMP_Version->addItem(m_ctx.str(entry));
        select(CB_SNMP_Version, version);
        m_filling = filling;
    }

    for (QToolButton* b : {Btn_PROFINET_Collapse, Btn_SNMP_Collapse})
        b->setToolTip(m_ctx.str(Entry_Collapse));
    for (QToolButton* b : {Btn_PROFINET_Expande, Btn_SNMP_Expande})
        b->setToolTip(m_ctx.str(Entry_Expand));
    Btn_OK->setText(m_ctx.str(Entry_OK));
    Btn_Cancel->setText(m_ctx.str(Entry_Cancel));
    // Mnemonics are assigned after all texts are set. fitCaptions then widens the caption column
    // for the new words, and Move_GroupBoxs lays the boxes out with that width.
    assignMnemonics(this);
    fitCaptions();
    Move_GroupBoxs();
}

// Combo boxes are stored by index and not by text, so the values do not depend on the language in
// use.
comm::ParGenFields TFParGen::fields() const {
    comm::ParGenFields f;
    f.E_IP = texts(E_IP);
    f.E_SM = texts(E_SM);
    f.E_GAT = texts(E_GAT);
    f.CB_EN_GAT = CB_EN_GAT->isChecked();
    f.E_PORT = toStd(E_PORT->text());
    f.E_Profinet_Name_Station = toStd(E_Profinet_Name_Station->text());
    f.E_NB_IN_PROFINET = toStd(E_NB_IN_PROFINET->text());
    f.E_NB_OUT_PROFINET = toStd(E_NB_OUT_PROFINET->text());
    f.E_SNMP_IP = texts(E_SNMP_IP);
    f.E_SNMP_SM = texts(E_SNMP_SM);
    f.E_SNMP_GAT = texts(E_SNMP_GAT);
    f.CB_SNMP_En_Gat = CB_SNMP_En_Gat->isChecked();
    f.E_SNMP_Name_Of_Station = toStd(E_SNMP_Name_Of_Station->text());
    f.E_SNMP_Contact = toStd(E_SNMP_Contact->text());
    f.E_SNMP_Location = toStd(E_SNMP_Location->text());
    f.CB_SNMP_Version = CB_SNMP_Version->currentIndex();
    f.E_SNMP_User = toStd(E_SNMP_User->text());
    f.CB_SNMP_Secure_Lev = CB_SNMP_Secure_Lev->currentIndex();
    f.E_SNMP_Auth_Pass = toStd(E_SNMP_Auth_Pass->text());
    f.CB_SNMP_Auth_Mode = CB_SNMP_Auth_Mode->currentIndex();
    f.E_SNMP_Priv_Pass = toStd(E_SNMP_Priv_Pass->text());
    f.CB_SNMP_Priv_Mode = CB_SNMP_Priv_Mode->currentIndex();
    return f;
}

void TFParGen::setFields(const comm::ParGenFields& f) {
    // The change notifications of a filling are not edits.
    m_filling = true;
    setTexts(E_IP, f.E_IP);
    setTexts(E_SM, f.E_SM);
    setTexts(E_GAT, f.E_GAT);
    CB_EN_GAT->setChecked(f.CB_EN_GAT);
    E_PORT->setText(QString::fromLatin1(comm::Profinet_Port)); // whatever the document holds
    E_Profinet_Name_Station->setText(toQ(f.E_Profinet_Name_Station));
    E_NB_IN_PROFINET->setText(toQ(f.E_NB_IN_PROFINET));
    E_NB_OUT_PROFINET->setText(toQ(f.E_NB_OUT_PROFINET));
    setTexts(E_SNMP_IP, f.E_SNMP_IP);
    setTexts(E_SNMP_SM, f.E_SNMP_SM);
    setTexts(E_SNMP_GAT, f.E_SNMP_GAT);
    CB_SNMP_En_Gat->setChecked(f.CB_SNMP_En_Gat);
    E_SNMP_Name_Of_Station->setText(toQ(f.E_SNMP_Name_Of_Station));
    E_SNMP_Contact->setText(toQ(f.E_SNMP_Contact));
    E_SNMP_Location->setText(toQ(f.E_SNMP_Location));
    select(CB_SNMP_Version, f.CB_SNMP_Version);
    E_SNMP_User->setText(toQ(f.E_SNMP_User));
    select(CB_SNMP_Secure_Lev, f.CB_SNMP_Secure_Lev);
    E_SNMP_Auth_Pass->setText(toQ(f.E_SNMP_Auth_Pass));
    select(CB_SNMP_Auth_Mode, f.CB_SNMP_Auth_Mode);
    E_SNMP_Priv_Pass->setText(toQ(f.E_SNMP_Priv_Pass));
    select(CB_SNMP_Priv_Mode, f.CB_SNMP_Priv_Mode);
    // The flag is lowered before markFindings. Is_Change is cleared after it, so isChanged() stays
    // false until the user makes a real edit.
    m_filling = false;
    markFindings();
    Is_Change = false;
    // Laid out again, because the findings and the filled values can change what the boxes show.
    Move_GroupBoxs();
}

} // namespace uc::ui

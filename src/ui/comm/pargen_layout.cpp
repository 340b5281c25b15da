// Creation and layout of the communication settings window.
//
// This window is not a Designer form: its two group boxes collapse to their caption line, the
// SNMPv3 rows appear under Version one after the other as the version and the security level
// select them, and the buttons and the window's height follow the boxes. A form would hold the
// same rows again as fixed numbers that the layout code then has to repeat and move. So every
// widget is made by one helper, place<W>(parent, name, rect), at a place computed from the
// constexpr geometry below: the grid of rows in a box, and which row each widget takes.
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

#include "core/app/constants.hpp"
#include "core/comm/pargen_keys.hpp"
#include "core/comm/snmpv3_choices.hpp"
#include "ui/app/icons.hpp"
#include "ui/app/title_panel.hpp"
#include "ui/comm/pargen_window.hpp"
#include "ui/comm/typed_limit.hpp"

namespace uc::ui {

namespace {

// Window and group boxes.
constexpr int Client_Width = 312;
constexpr int Box_Left = 8;
constexpr int Box_Top = 70;
constexpr int Box_Width = Client_Width - 2 * Box_Left;
constexpr int Box_Gap = 6;            // between the two boxes
constexpr int Box_Bottom_Margin = 15; // below the last row of an expanded box
constexpr int Collapsed_Height = 26;  // caption line and button only
constexpr int Buttons_Gap = 13;       // between GB_SNMP and the buttons
constexpr int Client_Below_Snmp = 54; // the client area ends this far below GB_SNMP
constexpr int Button_Width = 84;
constexpr int Button_Height = 28;
constexpr int Button_Gap = 8;

// Rows inside a box.
constexpr int Row_First = 24;
constexpr int Row_Step = 34;
constexpr int Row_Height = 22;
constexpr int Label_X = 10;
constexpr int Label_Width = 142;
constexpr int Field_X = 154;
constexpr int Field_Width = Box_Width - Field_X - 10;
constexpr int Octet_Width = 28;
constexpr int Octet_Step = 35;
constexpr int Short_Width = 64;
constexpr int Button_Size = 20;
constexpr int Label_Height = Row_Step - 2;
constexpr int Label_Offset = (Row_Height - Label_Height) / 2;

// The rows of the PROFINET box, top to bottom.
namespace profinet_row {
enum : int { IP, Mask, Gateway, Port, Station, Bytes_In, Bytes_Out };
}
// The rows of the SNMP box that always show. The SNMPv3 rows (user, security level, the pass
// phrases and their modes) follow Version, each in the next row when it shows.
namespace snmp_row {
enum : int { IP, Mask, Gateway, Station, Contact, Location, Version };
}

constexpr int rowTop(int row) {
    return Row_First + row * Row_Step;
}
// A row's caption; a long one wraps onto a second line, centred on its field's row.
constexpr QRect captionAt(int row) {
    return {Label_X, rowTop(row) + Label_Offset, Label_Width, Label_Height};
}
// A tick box in the caption column (the gateway rows).
constexpr QRect tickAt(int row) {
    return {Label_X, rowTop(row), Label_Width, Row_Height};
}
constexpr QRect fieldAt(int row, int width = Field_Width) {
    return {Field_X, rowTop(row), width, Row_Height};
}
// Octet i (0 to 3) of an address row, and the dot after it.
constexpr QRect octetAt(int row, int i) {
    return {Field_X + i * Octet_Step, rowTop(row), Octet_Width, Row_Height};
}
constexpr QRect dotAt(int row, int i) {
    return {Field_X + i * Octet_Step + Octet_Width, rowTop(row), Octet_Step - Octet_Width, Row_Height - 4};
}
// Collapse and expand share the top right corner of their box.
constexpr QRect Box_Button{Box_Width - Button_Size - 6, 2, Button_Size, Button_Size};
constexpr QRect Title{0, 0, Client_Width, TitlePanel::Height};
// Placed by Move_GroupBoxs.
constexpr QRect Moved{};

// The one way a widget of this window is made: named, and where the geometry says.
template <class W> W* place(QWidget* parent, const char* name, const QRect& rect) {
    auto* w = new W(parent);
    w->setObjectName(QString::fromLatin1(name));
    if (!rect.isNull())
        w->setGeometry(rect);
    return w;
}

} // namespace

std::array<QLineEdit*, 4> TFParGen::placeOctets(QWidget* box, const char* prefix, int row) {
    std::array<QLineEdit*, 4> out{};
    for (int i = 0; i < 4; ++i) {
        const QByteArray name = QByteArray(prefix) + QByteArray::number(i + 1);
        // No length limit: only the check on OK bounds an octet.
        QLineEdit* e = place<QLineEdit>(box, name.constData(), octetAt(row, i));
        e->setAlignment(Qt::AlignRight);
        e->installEventFilter(this);
        out[static_cast<size_t>(i)] = e;
        if (i < 3) {
            auto* dot = place<QLabel>(box, (name + "_Dot").constData(), dotAt(row, i));
            dot->setText(QStringLiteral("."));
            dot->setAlignment(Qt::AlignHCenter | Qt::AlignBottom);
        }
    }
    return out;
}

void TFParGen::FormCreate() {
    m_filling = true; // the lists raise change notifications while they are built
    setObjectName(QStringLiteral("FParGen"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);

    P_Title = place<TitlePanel>(this, "P_Title", Title);
    createProfinetBox();
    createSnmpBox();
    Btn_OK = place<QPushButton>(this, "Btn_OK", Moved);
    Btn_OK->setDefault(true);
    Btn_Cancel = place<QPushButton>(this, "Btn_Cancel", Moved);

    for (QLabel* caption :
         {L_PROFINET_IP_Add, L_PROFINET_Subnet_Mask, L_PROFINET_Port, L_PROFINET_Name_Station,
          L_PROFINET_Byte_IN, L_PROFINET_Byte_OUT, L_SNMP_IP_Add, L_SNMP_SM_Add, L_SNMP_Name_Of_Station,
          L_SNMP_Contact, L_SNMP_Location, L_SNMP_Version, L_SNMP_User, L_SNMP_Secure_Lev, L_SNMP_Auth_Pass,
          L_SNMP_Auth_Mode, L_SNMP_Priv_Pass, L_SNMP_Priv_Mode}) {
        caption->setWordWrap(true);
        caption->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    }
    // Every typed change and every choice counts as an edit; the tick boxes too.
    for (QLineEdit* e : findChildren<QLineEdit*>())
        connect(e, &QLineEdit::textChanged, this, &TFParGen::On_Change);
    for (QComboBox* c : findChildren<QComboBox*>())
        connect(c, &QComboBox::currentIndexChanged, this, &TFParGen::On_Change);
    for (QCheckBox* c : {CB_EN_GAT, CB_SNMP_En_Gat})
        connect(c, &QCheckBox::clicked, this, &TFParGen::On_Click);
    const std::pair<QToolButton*, icons::Kind> boxButtons[] = {{Btn_PROFINET_Collapse, icons::Kind::Collapse},
                                                               {Btn_PROFINET_Expande, icons::Kind::Expand},
                                                               {Btn_SNMP_Collapse, icons::Kind::Collapse},
                                                               {Btn_SNMP_Expande, icons::Kind::Expand}};
    for (const auto& [button, kind] : boxButtons) {
        button->setIcon(icons::icon(kind));
        button->setAutoRaise(true);
    }
    connect(Btn_PROFINET_Collapse, &QToolButton::clicked, this, &TFParGen::Btn_GB_Collapse);
    connect(Btn_PROFINET_Expande, &QToolButton::clicked, this, &TFParGen::Btn_GB_Expande);
    connect(Btn_SNMP_Collapse, &QToolButton::clicked, this, &TFParGen::Btn_GB_Collapse);
    connect(Btn_SNMP_Expande, &QToolButton::clicked, this, &TFParGen::Btn_GB_Expande);
    connect(Btn_OK, &QPushButton::clicked, this, &TFParGen::Btn_OK_Click);
    connect(Btn_Cancel, &QPushButton::clicked, this, &TFParGen::Btn_Cancel_Click);

    GB_PROFINET->hide();
    GB_SNMP->hide();
    Collapse_Expand_Creation();
    Move_GroupBoxs();
    m_filling = false;
}

void TFParGen::createProfinetBox() {
    GB_PROFINET = place<QGroupBox>(this, "GB_PROFINET", Moved);
    m_profinetBody = place<QWidget>(GB_PROFINET, "W_PROFINET_Rows", Moved);
    QWidget* b = m_profinetBody;

    L_PROFINET_IP_Add = place<QLabel>(b, "L_PROFINET_IP_Add", captionAt(profinet_row::IP));
    E_IP = placeOctets(b, "E_IP", profinet_row::IP);
    L_PROFINET_Subnet_Mask = place<QLabel>(b, "L_PROFINET_Subnet_Mask", captionAt(profinet_row::Mask));
    E_SM = placeOctets(b, "E_SM", profinet_row::Mask);
    CB_EN_GAT = place<QCheckBox>(b, "CB_EN_GAT", tickAt(profinet_row::Gateway));
    E_GAT = placeOctets(b, "E_GAT", profinet_row::Gateway);

    L_PROFINET_Port = place<QLabel>(b, "L_PROFINET_Port", captionAt(profinet_row::Port));
    E_PORT = place<QLineEdit>(b, "E_PORT", fieldAt(profinet_row::Port, Short_Width));
    E_PORT->setText(QString::fromLatin1(comm::Profinet_Port));
    E_PORT->setEnabled(false);

    L_PROFINET_Name_Station = place<QLabel>(b, "L_PROFINET_Name_Station", captionAt(profinet_row::Station));
    E_Profinet_Name_Station = place<QLineEdit>(b, "E_Profinet_Name_Station", fieldAt(profinet_row::Station));
    new TypedLimit(E_Profinet_Name_Station, 15, true);

    L_PROFINET_Byte_IN = place<QLabel>(b, "L_PROFINET_Byte_IN", captionAt(profinet_row::Bytes_In));
    E_NB_IN_PROFINET = place<QLineEdit>(b, "E_NB_IN_PROFINET", fieldAt(profinet_row::Bytes_In, Short_Width));
    L_PROFINET_Byte_OUT = place<QLabel>(b, "L_PROFINET_Byte_OUT", captionAt(profinet_row::Bytes_Out));
    E_NB_OUT_PROFINET =
        place<QLineEdit>(b, "E_NB_OUT_PROFINET", fieldAt(profinet_row::Bytes_Out, Short_Width));

    Btn_PROFINET_Collapse = place<QToolButton>(GB_PROFINET, "Btn_PROFINET_Collapse", Box_Button);
    Btn_PROFINET_Expande = place<QToolButton>(GB_PROFINET, "Btn_PROFINET_Expande", Box_Button);
}

void TFParGen::createSnmpBox() {
    GB_SNMP = place<QGroupBox>(this, "GB_SNMP", Moved);
    m_snmpBody = place<QWidget>(GB_SNMP, "W_SNMP_Rows", Moved);
    QWidget* b = m_snmpBody;

    L_SNMP_IP_Add = place<QLabel>(b, "L_SNMP_IP_Add", captionAt(snmp_row::IP));
    E_SNMP_IP = placeOctets(b, "E_SNMP_IP", snmp_row::IP);
    L_SNMP_SM_Add = place<QLabel>(b, "L_SNMP_SM_Add", captionAt(snmp_row::Mask));
    E_SNMP_SM = placeOctets(b, "E_SNMP_SM", snmp_row::Mask);
    CB_SNMP_En_Gat = place<QCheckBox>(b, "CB_SNMP_En_Gat", tickAt(snmp_row::Gateway));
    E_SNMP_GAT = placeOctets(b, "E_SNMP_GAT", snmp_row::Gateway);

    L_SNMP_Name_Of_Station = place<QLabel>(b, "L_SNMP_Name_Of_Station", captionAt(snmp_row::Station));
    E_SNMP_Name_Of_Station = place<QLineEdit>(b, "E_SNMP_Name_Of_Station", fieldAt(snmp_row::Station));
    new TypedLimit(E_SNMP_Name_Of_Station, 15, true);
    L_SNMP_Contact = place<QLabel>(b, "L_SNMP_Contact", captionAt(snmp_row::Contact));
    E_SNMP_Contact = place<QLineEdit>(b, "E_SNMP_Contact", fieldAt(snmp_row::Contact));
    new TypedLimit(E_SNMP_Contact, 16, false);
    L_SNMP_Location = place<QLabel>(b, "L_SNMP_Location", captionAt(snmp_row::Location));
    E_SNMP_Location = place<QLineEdit>(b, "E_SNMP_Location", fieldAt(snmp_row::Location));
    new TypedLimit(E_SNMP_Location, 16, false);

    L_SNMP_Version = place<QLabel>(b, "L_SNMP_Version", captionAt(snmp_row::Version));
    // A drop-down list: no typed text. Its entries come from the string table (Set_Lang).
    CB_SNMP_Version = place<QComboBox>(b, "CB_SNMP_Version", fieldAt(snmp_row::Version, Short_Width));

    // The SNMPv3 rows: their row is decided by placeSnmpRows.
    L_SNMP_User = place<QLabel>(b, "L_SNMP_User", captionAt(0));
    E_SNMP_User = place<QLineEdit>(b, "E_SNMP_User", Moved);
    new TypedLimit(E_SNMP_User, 19, false);
    L_SNMP_Secure_Lev = place<QLabel>(b, "L_SNMP_Secure_Lev", captionAt(0));
    CB_SNMP_Secure_Lev = place<QComboBox>(b, "CB_SNMP_Secure_Lev", Moved);
    for (const char* t : comm::Security_Level_Texts)
        CB_SNMP_Secure_Lev->addItem(QString::fromLatin1(t));
    // The pass phrases show in clear.
    L_SNMP_Auth_Pass = place<QLabel>(b, "L_SNMP_Auth_Pass", captionAt(0));
    E_SNMP_Auth_Pass = place<QLineEdit>(b, "E_SNMP_Auth_Pass", Moved);
    new TypedLimit(E_SNMP_Auth_Pass, 15, false);
    L_SNMP_Auth_Mode = place<QLabel>(b, "L_SNMP_Auth_Mode", captionAt(0));
    CB_SNMP_Auth_Mode = place<QComboBox>(b, "CB_SNMP_Auth_Mode", Moved);
    for (const char* t : comm::Auth_Mode_Texts)
        CB_SNMP_Auth_Mode->addItem(QString::fromLatin1(t));
    L_SNMP_Priv_Pass = place<QLabel>(b, "L_SNMP_Priv_Pass", captionAt(0));
    E_SNMP_Priv_Pass = place<QLineEdit>(b, "E_SNMP_Priv_Pass", Moved);
    new TypedLimit(E_SNMP_Priv_Pass, 15, false);
    L_SNMP_Priv_Mode = place<QLabel>(b, "L_SNMP_Priv_Mode", captionAt(0));
    CB_SNMP_Priv_Mode = place<QComboBox>(b, "CB_SNMP_Priv_Mode", Moved);
    for (const char* t : comm::Priv_Mode_Texts)
        CB_SNMP_Priv_Mode->addItem(QString::fromLatin1(t));

    Btn_SNMP_Collapse = place<QToolButton>(GB_SNMP, "Btn_SNMP_Collapse", Box_Button);
    Btn_SNMP_Expande = place<QToolButton>(GB_SNMP, "Btn_SNMP_Expande", Box_Button);
}

void TFParGen::Collapse_Expand_Creation() {
    GB_PROFINET_Visible = true;
    GB_SNMP_Visible = true;
    for (QToolButton* b : {Btn_PROFINET_Collapse, Btn_SNMP_Collapse})
        b->show();
    for (QToolButton* b : {Btn_PROFINET_Expande, Btn_SNMP_Expande})
        b->hide();
}

int TFParGen::GB_PROFINET_Pos_Obj() {
    return rowTop(profinet_row::Bytes_Out) + Row_Height;
}

// Places the SNMPv3 rows under Version as the version and security level select them; gives the
// bottom of the last visible row.
int TFParGen::placeSnmpRows() {
    const comm::SnmpV3Rows shown =
        comm::snmpV3Rows(CB_SNMP_Version->currentIndex(), CB_SNMP_Secure_Lev->currentIndex());
    int row = snmp_row::Version;
    const auto next = [&row](QLabel* label, QWidget* field, bool visible) {
        label->setVisible(visible);
        field->setVisible(visible);
        if (!visible)
            return;
        ++row;
        label->move(captionAt(row).topLeft());
        field->setGeometry(fieldAt(row));
    };
    next(L_SNMP_User, E_SNMP_User, shown.user);
    next(L_SNMP_Secure_Lev, CB_SNMP_Secure_Lev, shown.user);
    next(L_SNMP_Auth_Pass, E_SNMP_Auth_Pass, shown.authentication);
    next(L_SNMP_Auth_Mode, CB_SNMP_Auth_Mode, shown.authentication);
    next(L_SNMP_Priv_Pass, E_SNMP_Priv_Pass, shown.privacy);
    next(L_SNMP_Priv_Mode, CB_SNMP_Priv_Mode, shown.privacy);
    return rowTop(row) + Row_Height;
}

void TFParGen::Move_GroupBoxs() {
    const int profinetBottom = GB_PROFINET_Pos_Obj();
    const int profinetHeight = GB_PROFINET_Visible ? profinetBottom + Box_Bottom_Margin : Collapsed_Height;
    GB_PROFINET->setGeometry(Box_Left, Box_Top, Box_Width, profinetHeight);
    m_profinetBody->setGeometry(0, 0, Box_Width, profinetBottom + Box_Bottom_Margin);
    GB_PROFINET->show();

    const int snmpTop = Box_Top + profinetHeight + Box_Gap;
    const int snmpBottom = placeSnmpRows();
    const int snmpHeight = GB_SNMP_Visible ? snmpBottom + Box_Bottom_Margin : Collapsed_Height;
    GB_SNMP->setGeometry(Box_Left, snmpTop, Box_Width, snmpHeight);
    m_snmpBody->setGeometry(0, 0, Box_Width, snmpBottom + Box_Bottom_Margin);
    GB_SNMP->show();

    const int buttonsTop = snmpTop + snmpHeight + Buttons_Gap;
    const int left = (Client_Width - 2 * Button_Width - Button_Gap) / 2;
    Btn_OK->setGeometry(left, buttonsTop, Button_Width, Button_Height);
    Btn_Cancel->setGeometry(left + Button_Width + Button_Gap, buttonsTop, Button_Width, Button_Height);

    setFixedSize(Client_Width, snmpTop + snmpHeight + Client_Below_Snmp);
}
void TFParGen::setExpanded(QGroupBox* box, bool expanded) {
    const bool profinet = box == GB_PROFINET;
    (profinet ? GB_PROFINET_Visible : GB_SNMP_Visible) = expanded;
    // The rows of a collapsed box are hidden as well as cut off, so the keyboard cannot reach them.
    (profinet ? m_profinetBody : m_snmpBody)->setVisible(expanded);
    QToolButton* collapse = profinet ? Btn_PROFINET_Collapse : Btn_SNMP_Collapse;
    QToolButton* expand = profinet ? Btn_PROFINET_Expande : Btn_SNMP_Expande;
    const bool hadFocus = collapse->hasFocus() || expand->hasFocus();
    collapse->setVisible(expanded);
    expand->setVisible(!expanded);
    // The keyboard stays on the pair of buttons.
    if (hadFocus)
        (expanded ? collapse : expand)->setFocus();
    Move_GroupBoxs();
}

void TFParGen::Btn_GB_Collapse() {
    QObject* s = sender();
    setExpanded(s == Btn_PROFINET_Collapse ? GB_PROFINET : GB_SNMP, false);
}

void TFParGen::Btn_GB_Expande() {
    QObject* s = sender();
    setExpanded(s == Btn_PROFINET_Expande ? GB_PROFINET : GB_SNMP, true);
}

} // namespace uc::ui

// Creation and layout of the communication settings window.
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

int rowTop(int row) {
    return Row_First + row * Row_Step;
}

QToolButton* boxButton(QGroupBox* box, const char* name, icons::Kind kind) {
    auto* b = new QToolButton(box);
    b->setObjectName(QString::fromLatin1(name));
    b->setIcon(icons::icon(kind, 16));
    b->setAutoRaise(true);
    b->setGeometry(Box_Width - Button_Size - 6, 2, Button_Size, Button_Size);
    return b;
}

} // namespace

QLineEdit* TFParGen::addEdit(QWidget* parent, const QString& name) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    connect(e, &QLineEdit::textChanged, this, &TFParGen::On_Change);
    return e;
}

std::array<QLineEdit*, 4> TFParGen::addOctets(QWidget* parent, const QString& prefix, int y) {
    std::array<QLineEdit*, 4> out{};
    for (int i = 0; i < 4; ++i) {
        // No length limit: only the check on OK bounds an octet.
        QLineEdit* e = addEdit(parent, prefix + QString::number(i + 1));
        e->setGeometry(Field_X + i * Octet_Step, y, Octet_Width, Row_Height);
        e->setAlignment(Qt::AlignRight);
        e->installEventFilter(this);
        out[static_cast<size_t>(i)] = e;
        if (i < 3) {
            auto* dot = new QLabel(QStringLiteral("."), parent);
            dot->setAlignment(Qt::AlignHCenter | Qt::AlignBottom);
            dot->setGeometry(Field_X + i * Octet_Step + Octet_Width, y, Octet_Step - Octet_Width,
                             Row_Height - 4);
        }
    }
    return out;
}

QLabel* TFParGen::addLabel(QWidget* parent, const char* name, int y) {
    auto* l = new QLabel(parent);
    l->setObjectName(QString::fromLatin1(name));
    // A long caption wraps onto a second line, centred on its field's row.
    l->setWordWrap(true);
    l->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    l->setGeometry(Label_X, y + Label_Offset, Label_Width, Label_Height);
    return l;
}

QComboBox* TFParGen::addList(QWidget* parent, const char* name) {
    auto* c = new QComboBox(parent); // a drop-down list: no typed text
    c->setObjectName(QString::fromLatin1(name));
    connect(c, &QComboBox::currentIndexChanged, this, &TFParGen::On_Change);
    return c;
}

void TFParGen::FormCreate() {
    m_filling = true; // the lists raise change notifications while they are built
    setObjectName(QStringLiteral("FParGen"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);

    const auto title = makeTitlePanel(this);
    P_Title = title.P_Title;
    L_SW_Code = title.L_SW_Code;
    L_SW_Desc = title.L_SW_Desc;
    P_Title->setGeometry(0, 0, Client_Width, TitlePanel::Height);
    L_SW_Code->setText(QString::fromLatin1(SW_Code));

    createProfinetBox();
    createSnmpBox();

    Btn_OK = new QPushButton(this);
    Btn_OK->setObjectName(QStringLiteral("Btn_OK"));
    Btn_OK->setDefault(true);
    Btn_Cancel = new QPushButton(this);
    Btn_Cancel->setObjectName(QStringLiteral("Btn_Cancel"));
    connect(Btn_OK, &QPushButton::clicked, this, &TFParGen::Btn_OK_Click);
    connect(Btn_Cancel, &QPushButton::clicked, this, &TFParGen::Btn_Cancel_Click);

    GB_PROFINET->hide();
    GB_SNMP->hide();
    Collapse_Expand_Creation();
    Move_GroupBoxs();
    m_filling = false;
}

void TFParGen::createProfinetBox() {
    GB_PROFINET = new QGroupBox(this);
    GB_PROFINET->setObjectName(QStringLiteral("GB_PROFINET"));
    m_profinetBody = new QWidget(GB_PROFINET);
    QWidget* b = m_profinetBody;

    L_PROFINET_IP_Add = addLabel(b, "L_PROFINET_IP_Add", rowTop(0));
    E_IP = addOctets(b, QStringLiteral("E_IP"), rowTop(0));
    L_PROFINET_Subnet_Mask = addLabel(b, "L_PROFINET_Subnet_Mask", rowTop(1));
    E_SM = addOctets(b, QStringLiteral("E_SM"), rowTop(1));
    CB_EN_GAT = new QCheckBox(b);
    CB_EN_GAT->setObjectName(QStringLiteral("CB_EN_GAT"));
    CB_EN_GAT->setGeometry(Label_X, rowTop(2), Label_Width, Row_Height);
    connect(CB_EN_GAT, &QCheckBox::clicked, this, &TFParGen::On_Click);
    E_GAT = addOctets(b, QStringLiteral("E_GAT"), rowTop(2));

    L_PROFINET_Port = addLabel(b, "L_PROFINET_Port", rowTop(3));
    E_PORT = addEdit(b, QStringLiteral("E_PORT"));
    E_PORT->setText(QString::fromLatin1(Profinet_Port));

    L_PROFINET_Name_Station = addLabel(b, "L_PROFINET_Name_Station", rowTop(4));
    E_Profinet_Name_Station = addEdit(b, QStringLiteral("E_Profinet_Name_Station"));
    new TypedLimit(E_Profinet_Name_Station, 15, true);

    L_PROFINET_Byte_IN = addLabel(b, "L_PROFINET_Byte_IN", rowTop(5));
    E_NB_IN_PROFINET = addEdit(b, QStringLiteral("E_NB_IN_PROFINET"));
    L_PROFINET_Byte_OUT = addLabel(b, "L_PROFINET_Byte_OUT", rowTop(6));
    E_NB_OUT_PROFINET = addEdit(b, QStringLiteral("E_NB_OUT_PROFINET"));

    Btn_PROFINET_Collapse = boxButton(GB_PROFINET, "Btn_PROFINET_Collapse", icons::Kind::Collapse);
    Btn_PROFINET_Expande = boxButton(GB_PROFINET, "Btn_PROFINET_Expande", icons::Kind::Expand);
    connect(Btn_PROFINET_Collapse, &QToolButton::clicked, this, &TFParGen::Btn_GB_Collapse);
    connect(Btn_PROFINET_Expande, &QToolButton::clicked, this, &TFParGen::Btn_GB_Expande);
}

void TFParGen::createSnmpBox() {
    GB_SNMP = new QGroupBox(this);
    GB_SNMP->setObjectName(QStringLiteral("GB_SNMP"));
    m_snmpBody = new QWidget(GB_SNMP);
    QWidget* b = m_snmpBody;

    L_SNMP_IP_Add = addLabel(b, "L_SNMP_IP_Add", rowTop(0));
    E_SNMP_IP = addOctets(b, QStringLiteral("E_SNMP_IP"), rowTop(0));
    L_SNMP_SM_Add = addLabel(b, "L_SNMP_SM_Add", rowTop(1));
    E_SNMP_SM = addOctets(b, QStringLiteral("E_SNMP_SM"), rowTop(1));
    CB_SNMP_En_Gat = new QCheckBox(b);
    CB_SNMP_En_Gat->setObjectName(QStringLiteral("CB_SNMP_En_Gat"));
    CB_SNMP_En_Gat->setGeometry(Label_X, rowTop(2), Label_Width, Row_Height);
    connect(CB_SNMP_En_Gat, &QCheckBox::clicked, this, &TFParGen::On_Click);
    E_SNMP_GAT = addOctets(b, QStringLiteral("E_SNMP_GAT"), rowTop(2));

    L_SNMP_Name_Of_Station = addLabel(b, "L_SNMP_Name_Of_Station", rowTop(3));
    E_SNMP_Name_Of_Station = addEdit(b, QStringLiteral("E_SNMP_Name_Of_Station"));
    new TypedLimit(E_SNMP_Name_Of_Station, 15, true);
    L_SNMP_Contact = addLabel(b, "L_SNMP_Contact", rowTop(4));
    E_SNMP_Contact = addEdit(b, QStringLiteral("E_SNMP_Contact"));
    new TypedLimit(E_SNMP_Contact, 16, false);
    L_SNMP_Location = addLabel(b, "L_SNMP_Location", rowTop(5));
    E_SNMP_Location = addEdit(b, QStringLiteral("E_SNMP_Location"));
    new TypedLimit(E_SNMP_Location, 16, false);

    L_SNMP_Version = addLabel(b, "L_SNMP_Version", rowTop(6));
    CB_SNMP_Version = addList(b, "CB_SNMP_Version"); // entries from the string table (Set_Lang)

    L_SNMP_User = addLabel(b, "L_SNMP_User", 0);
    E_SNMP_User = addEdit(b, QStringLiteral("E_SNMP_User"));
    new TypedLimit(E_SNMP_User, 19, false);
    L_SNMP_Secure_Lev = addLabel(b, "L_SNMP_Secure_Lev", 0);
    CB_SNMP_Secure_Lev = addList(b, "CB_SNMP_Secure_Lev");
    for (const char* t : Security_Level_Texts)
        CB_SNMP_Secure_Lev->addItem(QString::fromLatin1(t));
    // The pass phrases show in clear.
    L_SNMP_Auth_Pass = addLabel(b, "L_SNMP_Auth_Pass", 0);
    E_SNMP_Auth_Pass = addEdit(b, QStringLiteral("E_SNMP_Auth_Pass"));
    new TypedLimit(E_SNMP_Auth_Pass, 15, false);
    L_SNMP_Auth_Mode = addLabel(b, "L_SNMP_Auth_Mode", 0);
    CB_SNMP_Auth_Mode = addList(b, "CB_SNMP_Auth_Mode");
    for (const char* t : Auth_Mode_Texts)
        CB_SNMP_Auth_Mode->addItem(QString::fromLatin1(t));
    L_SNMP_Priv_Pass = addLabel(b, "L_SNMP_Priv_Pass", 0);
    E_SNMP_Priv_Pass = addEdit(b, QStringLiteral("E_SNMP_Priv_Pass"));
    new TypedLimit(E_SNMP_Priv_Pass, 15, false);
    L_SNMP_Priv_Mode = addLabel(b, "L_SNMP_Priv_Mode", 0);
    CB_SNMP_Priv_Mode = addList(b, "CB_SNMP_Priv_Mode");
    for (const char* t : Priv_Mode_Texts)
        CB_SNMP_Priv_Mode->addItem(QString::fromLatin1(t));

    Btn_SNMP_Collapse = boxButton(GB_SNMP, "Btn_SNMP_Collapse", icons::Kind::Collapse);
    Btn_SNMP_Expande = boxButton(GB_SNMP, "Btn_SNMP_Expande", icons::Kind::Expand);
    connect(Btn_SNMP_Collapse, &QToolButton::clicked, this, &TFParGen::Btn_GB_Collapse);
    connect(Btn_SNMP_Expande, &QToolButton::clicked, this, &TFParGen::Btn_GB_Expande);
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
    E_PORT->setGeometry(Field_X, rowTop(3), Short_Width, Row_Height);
    E_PORT->setEnabled(false);
    E_Profinet_Name_Station->setGeometry(Field_X, rowTop(4), Field_Width, Row_Height);
    E_NB_IN_PROFINET->setGeometry(Field_X, rowTop(5), Short_Width, Row_Height);
    E_NB_OUT_PROFINET->setGeometry(Field_X, rowTop(6), Short_Width, Row_Height);
    return E_NB_OUT_PROFINET->geometry().y() + E_NB_OUT_PROFINET->height();
}

// Places the SNMP rows from Version down as the version and security level select; gives the bottom
// of the last visible row.
int TFParGen::placeSnmpRows() {
    E_SNMP_Name_Of_Station->setGeometry(Field_X, rowTop(3), Field_Width, Row_Height);
    E_SNMP_Contact->setGeometry(Field_X, rowTop(4), Field_Width, Row_Height);
    E_SNMP_Location->setGeometry(Field_X, rowTop(5), Field_Width, Row_Height);
    CB_SNMP_Version->setGeometry(Field_X, rowTop(6), Short_Width, Row_Height);

    const SnmpV3Rows shown = snmpV3Rows(CB_SNMP_Version->currentIndex(), CB_SNMP_Secure_Lev->currentIndex());
    int row = 6;
    const auto place = [&row](QLabel* label, QWidget* field, bool visible) {
        label->setVisible(visible);
        field->setVisible(visible);
        if (!visible)
            return;
        ++row;
        label->move(Label_X, rowTop(row) + Label_Offset);
        field->setGeometry(Field_X, rowTop(row), Field_Width, Row_Height);
    };
    place(L_SNMP_User, E_SNMP_User, shown.user);
    place(L_SNMP_Secure_Lev, CB_SNMP_Secure_Lev, shown.user);
    place(L_SNMP_Auth_Pass, E_SNMP_Auth_Pass, shown.authentication);
    place(L_SNMP_Auth_Mode, CB_SNMP_Auth_Mode, shown.authentication);
    place(L_SNMP_Priv_Pass, E_SNMP_Priv_Pass, shown.privacy);
    place(L_SNMP_Priv_Mode, CB_SNMP_Priv_Mode, shown.privacy);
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
    constexpr int Button_Width = 84;
    constexpr int Button_Height = 28;
    constexpr int Button_Gap = 8;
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

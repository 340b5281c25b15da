// Creation and layout of the communication settings window.
//
// This window is not a Designer form: its two group boxes collapse to their caption line, the
// SNMPv3 rows appear under Version one after the other as the version and the security level
// select them, and the buttons and the window's height follow the boxes. A form would hold the
// same rows again as fixed numbers that the layout code then has to repeat and move. So every
// widget is made by one helper, place<W>(parent, name, rect), at a place computed from the
// constexpr geometry below: the grid of rows in a box, and which row each widget takes.
//
// The caption column is as wide as the longest caption of the language in use needs (a word that
// cannot wrap sets it), and the window widens with it. On a screen too low for the window the two
// boxes go into a scroll area, so that OK and Cancel always stay on the screen.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <algorithm>

#include "core/app/constants.hpp"
#include "core/comm/pargen_keys.hpp"
#include "core/comm/snmpv3_choices.hpp"
#include "ui/app/icons.hpp"
#include "ui/app/title_panel.hpp"
#include "ui/comm/pargen_window.hpp"
#include "ui/comm/typed_limit.hpp"

namespace uc::ui {

namespace {

// Window and group boxes. The widths are those of the narrowest caption column.
constexpr int Min_Caption_Width = 142;
constexpr int Box_Left = 8;
constexpr int Box_Top = 70;
constexpr int Box_Gap = 6;            // between the two boxes
constexpr int Box_Bottom_Margin = 15; // below the last row of an expanded box
constexpr int Collapsed_Height = 26;  // caption line and button only
constexpr int Buttons_Gap = 13;       // between GB_SNMP and the buttons
constexpr int Client_Below_Snmp = 54; // the client area ends this far below GB_SNMP
constexpr int Button_Width = 84;
constexpr int Button_Height = 28;
constexpr int Button_Gap = 8;
// Room kept for the title bar while the window manager has not yet framed the window.
constexpr int Title_Bar_Reserve = 32;
// The least height of the scroll area on a very low screen.
constexpr int Min_Scroll_Height = 120;

// Rows inside a box.
constexpr int Row_First = 24;
constexpr int Row_Step = 34;
constexpr int Row_Height = 22;
constexpr int Label_X = 10;
constexpr int Field_Width = 132;
constexpr int Octet_Width = 28;
constexpr int Octet_Step = 35;
constexpr int Short_Width = 64;
constexpr int Button_Size = 20;
constexpr int Label_Height = Row_Step - 2;
constexpr int Label_Offset = (Row_Height - Label_Height) / 2;
constexpr int Caption_Room = 4; // between a caption's text and the edge of its column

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

// The columns, from the width of the caption column.
struct Columns {
    int caption = Min_Caption_Width;
    constexpr int fieldX() const { return Label_X + caption + 2; }
    constexpr int boxWidth() const { return fieldX() + Field_Width + 10; }
    constexpr int clientWidth() const { return boxWidth() + 2 * Box_Left; }
};
static_assert(Columns{}.clientWidth() == 312, "the window's width with the narrowest captions");

// Where a widget stands in its box: the kind of place, its row, and for an octet or a dot its
// place in the address; for a field a width other than the full one.
enum class Slot : int { None, Caption, Tick, Field, Octet, Dot, BoxButton };
struct Place {
    Slot slot = Slot::None;
    int row = 0;
    int index = 0; // octet or dot 0 to 3; for a field its width (0: the full width)
};

QRect rectOf(const Place& p, const Columns& c) {
    const int top = rowTop(p.row);
    switch (p.slot) {
    case Slot::Caption: // a long caption wraps onto a second line, centred on its field's row
        return {Label_X, top + Label_Offset, c.caption, Label_Height};
    case Slot::Tick: // a tick box in the caption column (the gateway rows)
        return {Label_X, top, c.caption, Row_Height};
    case Slot::Field:
        return {c.fieldX(), top, p.index ? p.index : Field_Width, Row_Height};
    case Slot::Octet:
        return {c.fieldX() + p.index * Octet_Step, top, Octet_Width, Row_Height};
    case Slot::Dot:
        return {c.fieldX() + p.index * Octet_Step + Octet_Width, top, Octet_Step - Octet_Width,
                Row_Height - 4};
    case Slot::BoxButton: // collapse and expand share the top right corner of their box
        return {c.boxWidth() - Button_Size - 6, 2, Button_Size, Button_Size};
    case Slot::None:
        break;
    }
    return {};
}

const char* const Slot_Property = "parGenSlot";

void setPlace(QWidget* w, const Place& p) {
    w->setProperty(Slot_Property, QVariantList{static_cast<int>(p.slot), p.row, p.index});
}

Place placeOf(const QWidget* w) {
    const QVariantList v = w->property(Slot_Property).toList();
    if (v.size() != 3)
        return {};
    return {static_cast<Slot>(v[0].toInt()), v[1].toInt(), v[2].toInt()};
}

constexpr Place caption(int row) {
    return {Slot::Caption, row, 0};
}
constexpr Place tick(int row) {
    return {Slot::Tick, row, 0};
}
constexpr Place field(int row, int width = 0) {
    return {Slot::Field, row, width};
}
constexpr Place Box_Button{Slot::BoxButton, 0, 0};
constexpr QRect Title{0, 0, Columns{}.clientWidth(), TitlePanel::Height};
// Placed by Move_GroupBoxs.
constexpr Place Moved{};

// The one way a widget of this window is made: named, and where the geometry says.
template <class W> W* place(QWidget* parent, const char* name, const QRect& rect) {
    auto* w = new W(parent);
    w->setObjectName(QString::fromLatin1(name));
    if (!rect.isNull())
        w->setGeometry(rect);
    return w;
}
template <class W> W* place(QWidget* parent, const char* name, const Place& p) {
    W* w = place<W>(parent, name, rectOf(p, Columns{}));
    setPlace(w, p);
    return w;
}

} // namespace

std::array<QLineEdit*, 4> TFParGen::placeOctets(QWidget* box, const char* prefix, int row) {
    std::array<QLineEdit*, 4> out{};
    for (int i = 0; i < 4; ++i) {
        const QByteArray name = QByteArray(prefix) + QByteArray::number(i + 1);
        // No length limit: only the check on OK bounds an octet.
        QLineEdit* e = place<QLineEdit>(box, name.constData(), Place{Slot::Octet, row, i});
        e->setAlignment(Qt::AlignRight);
        e->installEventFilter(this);
        out[static_cast<size_t>(i)] = e;
        if (i < 3) {
            auto* dot = place<QLabel>(box, (name + "_Dot").constData(), Place{Slot::Dot, row, i});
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
    m_scroll = place<QScrollArea>(this, "SB_Boxes", QRect());
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setFocusPolicy(Qt::NoFocus);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_scrollBody = new QWidget;
    m_scrollBody->setObjectName(QStringLiteral("W_Boxes"));
    m_scroll->setWidget(m_scrollBody);
    m_scroll->setWidgetResizable(false);
    m_scroll->hide();
    // A field reached by its Alt key or by a click on a finding comes into view, as one reached
    // by Tab does.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        if (now && m_scroll->isVisible() && m_scrollBody->isAncestorOf(now))
            m_scroll->ensureWidgetVisible(now, 8, 16);
    });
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
    // Each caption's Alt key takes the keyboard to its field (an address: to its first octet).
    const std::pair<QLabel*, QWidget*> captioned[] = {
        {L_PROFINET_IP_Add, E_IP[0]},
        {L_PROFINET_Subnet_Mask, E_SM[0]},
        {L_PROFINET_Port, E_PORT},
        {L_PROFINET_Name_Station, E_Profinet_Name_Station},
        {L_PROFINET_Byte_IN, E_NB_IN_PROFINET},
        {L_PROFINET_Byte_OUT, E_NB_OUT_PROFINET},
        {L_SNMP_IP_Add, E_SNMP_IP[0]},
        {L_SNMP_SM_Add, E_SNMP_SM[0]},
        {L_SNMP_Name_Of_Station, E_SNMP_Name_Of_Station},
        {L_SNMP_Contact, E_SNMP_Contact},
        {L_SNMP_Location, E_SNMP_Location},
        {L_SNMP_Version, CB_SNMP_Version},
        {L_SNMP_User, E_SNMP_User},
        {L_SNMP_Secure_Lev, CB_SNMP_Secure_Lev},
        {L_SNMP_Auth_Pass, E_SNMP_Auth_Pass},
        {L_SNMP_Auth_Mode, CB_SNMP_Auth_Mode},
        {L_SNMP_Priv_Pass, E_SNMP_Priv_Pass},
        {L_SNMP_Priv_Mode, CB_SNMP_Priv_Mode},
    };
    for (const auto& [label, input] : captioned)
        label->setBuddy(input);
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
    orderTabs();
    Collapse_Expand_Creation();
    Move_GroupBoxs();
    m_filling = false;
}

void TFParGen::createProfinetBox() {
    GB_PROFINET = place<QGroupBox>(this, "GB_PROFINET", Moved);
    m_profinetBody = place<QWidget>(GB_PROFINET, "W_PROFINET_Rows", Moved);
    QWidget* b = m_profinetBody;

    L_PROFINET_IP_Add = place<QLabel>(b, "L_PROFINET_IP_Add", caption(profinet_row::IP));
    E_IP = placeOctets(b, "E_IP", profinet_row::IP);
    L_PROFINET_Subnet_Mask = place<QLabel>(b, "L_PROFINET_Subnet_Mask", caption(profinet_row::Mask));
    E_SM = placeOctets(b, "E_SM", profinet_row::Mask);
    CB_EN_GAT = place<QCheckBox>(b, "CB_EN_GAT", tick(profinet_row::Gateway));
    E_GAT = placeOctets(b, "E_GAT", profinet_row::Gateway);

    L_PROFINET_Port = place<QLabel>(b, "L_PROFINET_Port", caption(profinet_row::Port));
    E_PORT = place<QLineEdit>(b, "E_PORT", field(profinet_row::Port, Short_Width));
    E_PORT->setText(QString::fromLatin1(comm::Profinet_Port));
    E_PORT->setEnabled(false);

    L_PROFINET_Name_Station = place<QLabel>(b, "L_PROFINET_Name_Station", caption(profinet_row::Station));
    E_Profinet_Name_Station = place<QLineEdit>(b, "E_Profinet_Name_Station", field(profinet_row::Station));
    new TypedLimit(E_Profinet_Name_Station, 15, true);

    L_PROFINET_Byte_IN = place<QLabel>(b, "L_PROFINET_Byte_IN", caption(profinet_row::Bytes_In));
    E_NB_IN_PROFINET = place<QLineEdit>(b, "E_NB_IN_PROFINET", field(profinet_row::Bytes_In, Short_Width));
    L_PROFINET_Byte_OUT = place<QLabel>(b, "L_PROFINET_Byte_OUT", caption(profinet_row::Bytes_Out));
    E_NB_OUT_PROFINET = place<QLineEdit>(b, "E_NB_OUT_PROFINET", field(profinet_row::Bytes_Out, Short_Width));

    Btn_PROFINET_Collapse = place<QToolButton>(GB_PROFINET, "Btn_PROFINET_Collapse", Box_Button);
    Btn_PROFINET_Expande = place<QToolButton>(GB_PROFINET, "Btn_PROFINET_Expande", Box_Button);
}

void TFParGen::createSnmpBox() {
    GB_SNMP = place<QGroupBox>(this, "GB_SNMP", Moved);
    m_snmpBody = place<QWidget>(GB_SNMP, "W_SNMP_Rows", Moved);
    QWidget* b = m_snmpBody;

    L_SNMP_IP_Add = place<QLabel>(b, "L_SNMP_IP_Add", caption(snmp_row::IP));
    E_SNMP_IP = placeOctets(b, "E_SNMP_IP", snmp_row::IP);
    L_SNMP_SM_Add = place<QLabel>(b, "L_SNMP_SM_Add", caption(snmp_row::Mask));
    E_SNMP_SM = placeOctets(b, "E_SNMP_SM", snmp_row::Mask);
    CB_SNMP_En_Gat = place<QCheckBox>(b, "CB_SNMP_En_Gat", tick(snmp_row::Gateway));
    E_SNMP_GAT = placeOctets(b, "E_SNMP_GAT", snmp_row::Gateway);

    L_SNMP_Name_Of_Station = place<QLabel>(b, "L_SNMP_Name_Of_Station", caption(snmp_row::Station));
    E_SNMP_Name_Of_Station = place<QLineEdit>(b, "E_SNMP_Name_Of_Station", field(snmp_row::Station));
    new TypedLimit(E_SNMP_Name_Of_Station, 15, true);
    L_SNMP_Contact = place<QLabel>(b, "L_SNMP_Contact", caption(snmp_row::Contact));
    E_SNMP_Contact = place<QLineEdit>(b, "E_SNMP_Contact", field(snmp_row::Contact));
    new TypedLimit(E_SNMP_Contact, 16, false);
    L_SNMP_Location = place<QLabel>(b, "L_SNMP_Location", caption(snmp_row::Location));
    E_SNMP_Location = place<QLineEdit>(b, "E_SNMP_Location", field(snmp_row::Location));
    new TypedLimit(E_SNMP_Location, 16, false);

    L_SNMP_Version = place<QLabel>(b, "L_SNMP_Version", caption(snmp_row::Version));
    // A drop-down list: no typed text. Its entries come from the string table (Set_Lang).
    CB_SNMP_Version = place<QComboBox>(b, "CB_SNMP_Version", field(snmp_row::Version, Short_Width));

    // The SNMPv3 rows: their row is decided by placeSnmpRows.
    L_SNMP_User = place<QLabel>(b, "L_SNMP_User", caption(0));
    E_SNMP_User = place<QLineEdit>(b, "E_SNMP_User", Moved);
    new TypedLimit(E_SNMP_User, 19, false);
    L_SNMP_Secure_Lev = place<QLabel>(b, "L_SNMP_Secure_Lev", caption(0));
    CB_SNMP_Secure_Lev = place<QComboBox>(b, "CB_SNMP_Secure_Lev", Moved);
    for (const char* t : comm::Security_Level_Texts)
        CB_SNMP_Secure_Lev->addItem(QString::fromLatin1(t));
    // The pass phrases show in clear.
    L_SNMP_Auth_Pass = place<QLabel>(b, "L_SNMP_Auth_Pass", caption(0));
    E_SNMP_Auth_Pass = place<QLineEdit>(b, "E_SNMP_Auth_Pass", Moved);
    new TypedLimit(E_SNMP_Auth_Pass, 15, false);
    L_SNMP_Auth_Mode = place<QLabel>(b, "L_SNMP_Auth_Mode", caption(0));
    CB_SNMP_Auth_Mode = place<QComboBox>(b, "CB_SNMP_Auth_Mode", Moved);
    for (const char* t : comm::Auth_Mode_Texts)
        CB_SNMP_Auth_Mode->addItem(QString::fromLatin1(t));
    L_SNMP_Priv_Pass = place<QLabel>(b, "L_SNMP_Priv_Pass", caption(0));
    E_SNMP_Priv_Pass = place<QLineEdit>(b, "E_SNMP_Priv_Pass", Moved);
    new TypedLimit(E_SNMP_Priv_Pass, 15, false);
    L_SNMP_Priv_Mode = place<QLabel>(b, "L_SNMP_Priv_Mode", caption(0));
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
    const Columns columns{m_captionWidth};
    int row = snmp_row::Version;
    const auto next = [&row, &columns](QLabel* label, QWidget* input, bool visible) {
        label->setVisible(visible);
        input->setVisible(visible);
        if (!visible)
            return;
        ++row;
        setPlace(label, caption(row));
        setPlace(input, field(row));
        label->setGeometry(rectOf(caption(row), columns));
        input->setGeometry(rectOf(field(row), columns));
    };
    next(L_SNMP_User, E_SNMP_User, shown.user);
    next(L_SNMP_Secure_Lev, CB_SNMP_Secure_Lev, shown.user);
    next(L_SNMP_Auth_Pass, E_SNMP_Auth_Pass, shown.authentication);
    next(L_SNMP_Auth_Mode, CB_SNMP_Auth_Mode, shown.authentication);
    next(L_SNMP_Priv_Pass, E_SNMP_Priv_Pass, shown.privacy);
    next(L_SNMP_Priv_Mode, CB_SNMP_Priv_Mode, shown.privacy);
    return rowTop(row) + Row_Height;
}

void TFParGen::fitCaptions() {
    int width = Min_Caption_Width;
    for (QLabel* label : findChildren<QLabel*>()) {
        if (placeOf(label).slot != Slot::Caption || label->text().isEmpty())
            continue;
        // A word that cannot wrap sets the least width; a caption that wraps onto more than two
        // lines widens the column further.
        QString text = label->text();
        text.remove(QRegularExpression(QStringLiteral("&(?!&)")));
        const QFontMetrics fm = label->fontMetrics();
        int need = Min_Caption_Width;
        for (const QString& word : text.split(QLatin1Char(' '), Qt::SkipEmptyParts))
            need = std::max(need, fm.horizontalAdvance(word) + Caption_Room);
        while (label->heightForWidth(need) > Label_Height && need < 4 * Min_Caption_Width)
            need += Caption_Room;
        width = std::max(width, need);
    }
    for (QCheckBox* box : {CB_EN_GAT, CB_SNMP_En_Gat})
        width = std::max(width, box->sizeHint().width() + Caption_Room);
    m_captionWidth = width;
}

int TFParGen::availableClientHeight() const {
    const QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen();
    if (!s)
        return QWIDGETSIZE_MAX;
    const int frame = std::max(frameGeometry().height() - height(), Title_Bar_Reserve);
    return s->availableGeometry().height() - frame;
}

void TFParGen::orderTabs() {
    // The order of the fields on the screen: each box from its caption line (the collapse and
    // expand buttons) down, row by row from the left, then the buttons.
    QList<QWidget*> chain{Btn_PROFINET_Collapse, Btn_PROFINET_Expande};
    const auto addresses = [&chain](const std::array<QLineEdit*, 4>& octets) {
        for (QLineEdit* e : octets)
            chain << e;
    };
    addresses(E_IP);
    addresses(E_SM);
    chain << CB_EN_GAT;
    addresses(E_GAT);
    chain << E_PORT << E_Profinet_Name_Station << E_NB_IN_PROFINET << E_NB_OUT_PROFINET;
    chain << Btn_SNMP_Collapse << Btn_SNMP_Expande;
    addresses(E_SNMP_IP);
    addresses(E_SNMP_SM);
    chain << CB_SNMP_En_Gat;
    addresses(E_SNMP_GAT);
    chain << E_SNMP_Name_Of_Station << E_SNMP_Contact << E_SNMP_Location << CB_SNMP_Version << E_SNMP_User
          << CB_SNMP_Secure_Lev << E_SNMP_Auth_Pass << CB_SNMP_Auth_Mode << E_SNMP_Priv_Pass
          << CB_SNMP_Priv_Mode << Btn_OK << Btn_Cancel;
    for (qsizetype i = 0; i + 1 < chain.size(); ++i)
        setTabOrder(chain[i], chain[i + 1]);
}

void TFParGen::Move_GroupBoxs() {
    const Columns columns{m_captionWidth};
    const int boxWidth = columns.boxWidth();
    for (QWidget* w : findChildren<QWidget*>()) {
        const Place p = placeOf(w);
        if (p.slot != Slot::None)
            w->setGeometry(rectOf(p, columns));
    }
    P_Title->setGeometry(0, 0, columns.clientWidth(), TitlePanel::Height);

    // The boxes as they stand, from the top of the first.
    const int profinetBottom = GB_PROFINET_Pos_Obj();
    const int profinetHeight = GB_PROFINET_Visible ? profinetBottom + Box_Bottom_Margin : Collapsed_Height;
    const int snmpBottom = placeSnmpRows();
    const int snmpHeight = GB_SNMP_Visible ? snmpBottom + Box_Bottom_Margin : Collapsed_Height;
    const int boxesHeight = profinetHeight + Box_Gap + snmpHeight;

    // Too low a screen: the boxes scroll, the buttons stay under them.
    const int room = availableClientHeight() - Box_Top - Client_Below_Snmp;
    const bool scroll = boxesHeight > room;
    QWidget* boxParent = scroll ? m_scrollBody : static_cast<QWidget*>(this);
    const int boxTop = scroll ? 0 : Box_Top;
    if (GB_PROFINET->parentWidget() != boxParent) {
        QWidget* focused = focusWidget();
        GB_PROFINET->setParent(boxParent);
        GB_SNMP->setParent(boxParent);
        orderTabs();
        if (focused && focused->isVisibleTo(this))
            focused->setFocus(Qt::OtherFocusReason);
    }
    GB_PROFINET->setGeometry(Box_Left, boxTop, boxWidth, profinetHeight);
    m_profinetBody->setGeometry(0, 0, boxWidth, profinetBottom + Box_Bottom_Margin);
    GB_PROFINET->show();
    const int snmpTop = boxTop + profinetHeight + Box_Gap;
    GB_SNMP->setGeometry(Box_Left, snmpTop, boxWidth, snmpHeight);
    m_snmpBody->setGeometry(0, 0, boxWidth, snmpBottom + Box_Bottom_Margin);
    GB_SNMP->show();

    int clientWidth = columns.clientWidth();
    int boxesBottom = snmpTop + snmpHeight; // in the window
    if (scroll) {
        const int bar = m_scroll->verticalScrollBar()->sizeHint().width();
        const int shown = std::max(room, Min_Scroll_Height);
        m_scrollBody->resize(columns.clientWidth(), boxesHeight);
        m_scroll->setGeometry(0, Box_Top, columns.clientWidth() + bar, shown);
        m_scroll->show();
        clientWidth += bar;
        boxesBottom = Box_Top + shown;
        P_Title->setGeometry(0, 0, clientWidth, TitlePanel::Height);
    } else {
        m_scroll->hide();
    }

    const int buttonsTop = boxesBottom + Buttons_Gap;
    const int left = (clientWidth - 2 * Button_Width - Button_Gap) / 2;
    Btn_OK->setGeometry(left, buttonsTop, Button_Width, Button_Height);
    Btn_Cancel->setGeometry(left + Button_Width + Button_Gap, buttonsTop, Button_Width, Button_Height);

    setFixedSize(clientWidth, boxesBottom + Client_Below_Snmp);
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

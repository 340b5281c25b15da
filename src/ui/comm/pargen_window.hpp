#pragma once

#include <QDialog>
#include <QHash>
#include <array>
#include <filesystem>

#include "core/comm/pargen_fields.hpp"
#include "ui/platform/app_context.hpp"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QToolButton;

namespace uc::ui {

class TitlePanel;

// Set Communication: the active project's ParGen.xml in two collapsible group boxes, PROFINET
// and SNMP. OK checks every field and rewrites the document; Cancel asks before discarding edits.
class TFParGen : public QDialog {
    Q_OBJECT
public:
    explicit TFParGen(AppContext& ctx, QWidget* parent = nullptr);

    void Set_Lang();
    // Fills every field from the active project's document (or its fallbacks).
    void FormShow();
    // Keeps the window's top edge on the screen.
    void FormActivate();
    // Lays out both group boxes, the buttons and the window's size.
    void Move_GroupBoxs();
    // Runs the checks; shows the first failure and gives false.
    bool checkFields();
    void Btn_OK_Click();
    void Btn_Cancel_Click();

    // The values of the window's fields, and putting values into them (as a filling does).
    comm::ParGenFields fields() const;
    void setFields(const comm::ParGenFields& fields);

    bool isChanged() const { return Is_Change; }
    // The pre-flight findings on the field named `name` as its tip; empty when it is not marked.
    QString findingTip(const QString& name) const;
    bool profinetExpanded() const { return GB_PROFINET_Visible; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    // Layout (pargen_layout.cpp).
    void FormCreate();
    void createProfinetBox();
    void createSnmpBox();
    int GB_PROFINET_Pos_Obj();
    int placeSnmpRows();
    // The caption column as wide as the captions of the language in use need.
    void fitCaptions();
    // The height the window's client area may take on its screen.
    int availableClientHeight() const;
    // The Tab order: the order of the fields on the screen.
    void orderTabs();
    void Collapse_Expand_Creation();
    void Btn_GB_Collapse();
    void Btn_GB_Expande();
    void setExpanded(QGroupBox* box, bool expanded);
    // The four octet boxes <prefix>1 .. <prefix>4 of an address row, with the dots between them.
    std::array<QLineEdit*, 4> placeOctets(QWidget* box, const char* prefix, int row);

    // Behaviour (pargen_actions.cpp).
    void On_Change();
    void On_Click();
    bool KeyPress(QLineEdit* field, QKeyEvent* event);
    bool save();
    // Marks the fields the pre-flight check finds fault with (a coloured frame, the findings as tip).
    void markFindings();

    AppContext& m_ctx;

    bool Is_Change = false;
    bool GB_PROFINET_Visible = true;
    bool GB_SNMP_Visible = true;
    bool m_filling = false;
    int m_captionWidth = 142; // widened by fitCaptions
    // The boxes scroll in here when the screen is too low for the window.
    QScrollArea* m_scroll = nullptr;
    QWidget* m_scrollBody = nullptr;
    // The marked widgets with their own style sheet and tip, given back when the mark goes.
    QHash<QWidget*, std::pair<QString, QString>> m_unmarked;
    // The document last read could not be parsed: keep it as "<name>.bad" before saving over it.
    std::filesystem::path m_keepBadOnSave;

    // Controls, by their names (also their objectName).
    TitlePanel* P_Title = nullptr;

    QGroupBox* GB_PROFINET = nullptr;
    QWidget* m_profinetBody = nullptr;
    QLabel* L_PROFINET_IP_Add = nullptr;
    QLabel* L_PROFINET_Subnet_Mask = nullptr;
    QLabel* L_PROFINET_Port = nullptr;
    QLabel* L_PROFINET_Name_Station = nullptr;
    QLabel* L_PROFINET_Byte_IN = nullptr;
    QLabel* L_PROFINET_Byte_OUT = nullptr;
    std::array<QLineEdit*, 4> E_IP{}, E_SM{}, E_GAT{};
    QCheckBox* CB_EN_GAT = nullptr;
    QLineEdit* E_PORT = nullptr;
    QLineEdit* E_Profinet_Name_Station = nullptr;
    QLineEdit* E_NB_IN_PROFINET = nullptr;
    QLineEdit* E_NB_OUT_PROFINET = nullptr;
    QToolButton* Btn_PROFINET_Collapse = nullptr;
    QToolButton* Btn_PROFINET_Expande = nullptr;

    QGroupBox* GB_SNMP = nullptr;
    QWidget* m_snmpBody = nullptr;
    QLabel* L_SNMP_IP_Add = nullptr;
    QLabel* L_SNMP_SM_Add = nullptr;
    QLabel* L_SNMP_Name_Of_Station = nullptr;
    QLabel* L_SNMP_Contact = nullptr;
    QLabel* L_SNMP_Location = nullptr;
    QLabel* L_SNMP_Version = nullptr;
    QLabel* L_SNMP_User = nullptr;
    QLabel* L_SNMP_Secure_Lev = nullptr;
    QLabel* L_SNMP_Auth_Pass = nullptr;
    QLabel* L_SNMP_Auth_Mode = nullptr;
    QLabel* L_SNMP_Priv_Pass = nullptr;
    QLabel* L_SNMP_Priv_Mode = nullptr;
    std::array<QLineEdit*, 4> E_SNMP_IP{}, E_SNMP_SM{}, E_SNMP_GAT{};
    QCheckBox* CB_SNMP_En_Gat = nullptr;
    QLineEdit* E_SNMP_Name_Of_Station = nullptr;
    QLineEdit* E_SNMP_Contact = nullptr;
    QLineEdit* E_SNMP_Location = nullptr;
    QComboBox* CB_SNMP_Version = nullptr;
    QLineEdit* E_SNMP_User = nullptr;
    QComboBox* CB_SNMP_Secure_Lev = nullptr;
    QLineEdit* E_SNMP_Auth_Pass = nullptr;
    QComboBox* CB_SNMP_Auth_Mode = nullptr;
    QLineEdit* E_SNMP_Priv_Pass = nullptr;
    QComboBox* CB_SNMP_Priv_Mode = nullptr;
    QToolButton* Btn_SNMP_Collapse = nullptr;
    QToolButton* Btn_SNMP_Expande = nullptr;

    QPushButton* Btn_OK = nullptr;
    QPushButton* Btn_Cancel = nullptr;
};

} // namespace uc::ui

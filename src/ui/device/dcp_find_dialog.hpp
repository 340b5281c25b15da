#pragma once

#include <QDialog>
#include <memory>
#include <optional>
#include <vector>

#include "dcp/dcp_frame.hpp"
#include "ui/platform/app_context.hpp"

class QComboBox;
class QLabel;
class QPushButton;
class QTableWidget;

namespace uc::ui {

namespace Ui {
class DcpFindDialog;
}

// "Find..." of the Ethernet update window: the PROFINET devices on an Ethernet interface (DCP
// Identify All), each with its station name, address, MAC and identifiers; one can blink, get the
// active project's name and address, or give its address to the window.
class DcpFindDialog : public QDialog {
    Q_OBJECT
public:
    explicit DcpFindDialog(AppContext& ctx, QWidget* parent = nullptr);
    ~DcpFindDialog() override;

    // Searches on the chosen interface; false when the interface cannot be used (the reason shown).
    bool search();
    void blink();
    void setFromProject();
    // The address of the chosen device, once "Use this address" was pressed.
    std::optional<dcp::Ipv4> chosenAddress() const { return m_chosen; }

    bool selectInterface(const QString& name);
    const std::vector<dcp::DeviceInfo>& devices() const { return m_devices; }
    QTableWidget* table() const { return m_table; }
    QString status() const;

private:
    void fill();
    void useAddress();
    std::optional<dcp::DeviceInfo> current() const;
    QString notes(const dcp::DeviceInfo& d) const;

    std::unique_ptr<Ui::DcpFindDialog> m_ui;
    AppContext& m_ctx;
    QComboBox* m_interfaces;
    QPushButton* m_search;
    QTableWidget* m_table;
    QLabel* m_status;
    QPushButton* m_blink;
    QPushButton* m_setFromProject;
    QPushButton* m_use;
    std::vector<dcp::DeviceInfo> m_devices;
    std::optional<dcp::Ipv4> m_chosen;
};

} // namespace uc::ui

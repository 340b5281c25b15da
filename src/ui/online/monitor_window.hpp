#pragma once

#include <QDialog>
#include <QPointer>
#include <QThread>
#include <QTimer>
#include <atomic>
#include <memory>
#include <thread>

#include "network/network_module.hpp"
#include "online/project_access.hpp"
#include "ui/platform/app_context.hpp"

namespace uc::ui {

namespace Ui {
class TFMonitor;
}
class MonitorModel;

// Texts of the monitor (string table 1400-1449).
inline constexpr int Entry_Monitor = 1400;

// Monitor: the active project's converter online. The records of both tables with their MIB names,
// OIDs and live values, polled on a worker thread every period (the window never waits for the
// network), the time of the last answer and the error per row; SET of a write row, its value checked
// against the row's type and size first; a trap list fed by a receiver on a selectable port; a
// connection test of each version and community and of the SNMPv3 user. The window is made without
// net-snmp: its client is loaded with the network module at the first exchange.
class TFMonitor : public QDialog {
    Q_OBJECT
public:
    explicit TFMonitor(AppContext& ctx, QWidget* parent = nullptr);
    ~TFMonitor() override;

    void Set_Lang();
    // Reads the active project's documents: rows, communities, SNMPv3 user, the SNMP address.
    void loadProject();
    void startPolling();
    void stopPolling();
    bool polling() const { return m_timer.isActive(); }
    bool pollInFlight() const { return m_busy; }
    // Sets the selected write row to the value typed; false when refused before sending.
    bool setSelected();
    void runTest();
    // Starts or stops the trap receiver on the chosen port; false when the port cannot be opened.
    bool startTraps();
    void stopTraps();
    MonitorModel* model() const { return m_model; }

signals:
    void polled();    // a poll's results are in the rows
    void setDone();   // a SET's answer (or error) is shown
    void tested();    // the connection test's lines are shown
    void trapShown(); // a notification was added to the list

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    online::SessionSettings settings() const;
    void pollNow();
    void showStatus(const QString& text);
    // net-snmp's client from the network module, loaded on the first exchange; nothing, with the
    // reason in the status line, when the module cannot be loaded.
    network::Module* snmp();
    QString trapLine(const online::TrapEvent& event) const;

    std::unique_ptr<Ui::TFMonitor> m_ui;
    AppContext& m_ctx;
    MonitorModel* m_model;
    std::shared_ptr<const online::ProjectAccess> m_access;
    QThread m_thread;         // the worker: every SNMP exchange runs here
    QObject* m_worker;        // lives on m_thread
    QTimer m_timer;           // the polling period
    bool m_busy = false;      // a poll is in flight
    std::thread m_trapThread; // the receiver's loop
    std::atomic<bool> m_trapStop{false};
};

} // namespace uc::ui

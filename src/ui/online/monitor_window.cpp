/*
 * Runs a live SNMP view of the active project. A show made by the program reads the project's
 * access data and lists its read and write records; a timer then polls them, a selected writable
 * row can be set, a connection test lists one line per label it gets back, and a listener logs
 * received traps. Polls, sets and tests run on one worker QObject living in m_thread and post
 * results back through queued calls that check a QPointer and, for rows, that m_access is still
 * the captured access. Traps arrive on a std::thread ended through m_trapStop, which closing or
 * destroying the window stops.
 */
#include "ui/online/monitor_window.hpp"

#include <QCloseEvent>
#include <QDateTime>
#include <QHeaderView>
#include <QShowEvent>

#include "core/image/record_value.hpp"
#include "core/platform/ipv4.hpp"
#include "ui/online/monitor_model.hpp"
#include "ui/platform/mnemonics.hpp"
#include "ui/platform/network_module_loader.hpp"
#include "ui_monitor_window.h"

namespace uc::ui {

namespace {

// Entries of the string table (1400-1449).
enum Entry {
    Title = Entry_Monitor,
    Address_Label = 1401,
    Port_Label = 1402,
    Version_Label = 1403,
    Period_Label = 1404,
    Start_Polling = 1405,
    Stop_Polling = 1406,
    Connection_Test = 1407,
    Column_Name = 1408, // to 1413: Name, OID, Access, Value, Updated, Error
    Read_Only = 1414,
    Read_Write = 1415,
    Value_Label = 1416,
    Set_Button = 1417,
    Trap_Port_Label = 1418,
    Start_Traps = 1419,
    Stop_Traps = 1420,
    Close_Button = 1421,
    Select_Write_Row = 1422,
    Value_Refused = 1423,
    Set_Failed = 1424,
    Last_Poll = 1425,
    No_Version = 1426,
    Project_Unreadable = 1427,
    Receiving_Traps = 1428,
    Works = 1429,
    Not_An_Address = 1430,
    Rows_Failed = 1431,
    Set_Done = 1432,
    Module_Not_Loaded = 1433,
};

// Period choices in milliseconds; index 1, 1000 ms, is the start selection.
constexpr int Periods_Ms[] = {500, 1000, 2000, 5000, 10000};

QString now() {
    return QTime::currentTime().toString(QStringLiteral("HH:mm:ss"));
}

} // namespace

TFMonitor::TFMonitor(AppContext& ctx, QWidget* parent)
    : QDialog(parent), m_ui(std::make_unique<Ui::TFMonitor>()), m_ctx(ctx), m_model(new MonitorModel(this)),
      m_worker(new QObject) {
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    m_ui->setupUi(this);
    m_worker->moveToThread(&m_thread);
    connect(&m_thread, &QThread::finished, m_worker, &QObject::deleteLater);
    m_thread.start();

    m_ui->TV_Objects->setModel(m_model);
    m_ui->TV_Objects->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    m_ui->TV_Objects->horizontalHeader()->setStretchLastSection(true);
    for (const int ms : Periods_Ms)
        m_ui->CB_Period->addItem(QString::number(ms / 1000.0) + QStringLiteral(" s"), ms);
    m_ui->CB_Period->setCurrentIndex(1);
    connect(&m_timer, &QTimer::timeout, this, &TFMonitor::pollNow);
    // Connected after the start selection, so that selection retimes nothing; startPolling passes
    // the current period itself, and this lambda only follows later changes, also while polling
    // runs.
    connect(m_ui->CB_Period, &QComboBox::currentIndexChanged, this,
            [this] { m_timer.setInterval(m_ui->CB_Period->currentData().toInt()); });
    connect(m_ui->Btn_Poll, &QPushButton::clicked, this,
            [this] { polling() ? stopPolling() : startPolling(); });
    connect(m_ui->Btn_Test, &QPushButton::clicked, this, &TFMonitor::runTest);
    connect(m_ui->Btn_Set, &QPushButton::clicked, this, &TFMonitor::setSelected);
    connect(m_ui->E_Value, &QLineEdit::returnPressed, this, &TFMonitor::setSelected);
    connect(m_ui->Btn_Listen, &QPushButton::clicked, this, [this] {
        if (m_trapThread.joinable())
            stopTraps();
        else
            startTraps();
    });
    connect(m_ui->Btn_Close, &QPushButton::clicked, this, &QDialog::close);
    connect(&m_ctx.events, &AppEvents::languageChanged, this, &TFMonitor::Set_Lang);
    Set_Lang();
}

TFMonitor::~TFMonitor() {
    // The timer stops and the trap thread is joined before members are destroyed; quitting
    // m_thread lets its current job end, then the finished connection deletes the worker.
    m_timer.stop();
    stopTraps();
    m_thread.quit();
    m_thread.wait(); // a poll in flight ends at its time-out
}

void TFMonitor::Set_Lang() {
    setWindowTitle(m_ctx.str(Title));
    m_ui->L_Address->setText(m_ctx.str(Address_Label));
    m_ui->L_Port->setText(m_ctx.str(Port_Label));
    m_ui->L_Version->setText(m_ctx.str(Version_Label));
    m_ui->L_Period->setText(m_ctx.str(Period_Label));
    m_ui->Btn_Poll->setText(m_ctx.str(polling() ? Stop_Polling : Start_Polling));
    m_ui->Btn_Test->setText(m_ctx.str(Connection_Test));
    m_ui->L_Value->setText(m_ctx.str(Value_Label));
    m_ui->Btn_Set->setText(m_ctx.str(Set_Button));
    m_ui->L_Trap_Port->setText(m_ctx.str(Trap_Port_Label));
    m_ui->Btn_Listen->setText(m_ctx.str(m_trapThread.joinable() ? Stop_Traps : Start_Traps));
    m_ui->Btn_Close->setText(m_ctx.str(Close_Button));
    QStringList headers;
    for (int i = 0; i < MonitorModel::ColumnCount; ++i)
        headers << m_ctx.str(Column_Name + i);
    m_model->setHeaders(headers, m_ctx.str(Read_Only), m_ctx.str(Read_Write));
    assignMnemonics(this);
}

void TFMonitor::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Only shows the program makes reload the project; a show from the window system, such as a
    // restore, keeps rows and values.
    if (!event->spontaneous())
        loadProject();
}

void TFMonitor::closeEvent(QCloseEvent* event) {
    stopPolling();
    stopTraps();
    QDialog::closeEvent(event);
}

void TFMonitor::loadProject() {
    // Polling stops first; a poll already queued still runs, but its reply finds m_access replaced
    // and drops its results.
    stopPolling();
    // A fresh shared ProjectAccess each time: queued jobs keep the old one alive through their
    // captured pointer, so the objects their row pointers refer to outlive the reload.
    auto access =
        std::make_shared<online::ProjectAccess>(online::loadProjectAccess(m_ctx.state.Project_Path));
    m_access = access;
    std::vector<const online::ProjectObject*> rows;
    // Read-table records come before write-table records, each in project order; other kinds of
    // object get no row.
    for (const auto table : {generators::MibTable::Read, generators::MibTable::Write})
        for (const online::ProjectObject& object : access->objects)
            if (object.object.kind == generators::MibObjectKind::Record && object.object.table == table)
                rows.push_back(&object);
    m_model->setObjects(rows);
    m_ui->TV_Objects->resizeColumnsToContents();
    m_ui->CB_Version->clear();
    // The first version added becomes the selection: v2c, else v3 with its user, else v1.
    if (access->v2c)
        m_ui->CB_Version->addItem(QStringLiteral("SNMPv2c"), static_cast<int>(online::SnmpVersion::V2c));
    if (access->v3)
        m_ui->CB_Version->addItem(QStringLiteral("SNMPv3 (") + toQ(access->v3->user) + QStringLiteral(")"),
                                  static_cast<int>(online::SnmpVersion::V3));
    if (access->v1)
        m_ui->CB_Version->addItem(QStringLiteral("SNMPv1"), static_cast<int>(online::SnmpVersion::V1));
    m_ui->E_Address->setText(toQ(access->snmpAddress)); // editable: the simulator answers on loopback
    // With no version entry startPolling refuses to start, so the status says why.
    if (!access->ok())
        showStatus(m_ctx.str(Project_Unreadable) + toQ(access->error));
    else if (m_ui->CB_Version->count() == 0)
        showStatus(m_ctx.str(No_Version));
}

online::SessionSettings TFMonitor::settings() const {
    online::SessionSettings s;
    s.address = toStd(m_ui->E_Address->text().trimmed());
    s.port = static_cast<uint16_t>(m_ui->SE_Port->value());
    s.version = static_cast<online::SnmpVersion>(m_ui->CB_Version->currentData().toInt());
    if (m_access)
        s.v3 = m_access->v3;
    s.timeoutMs = 1000;
    s.retries = 1;
    return s;
}

network::Module* TFMonitor::snmp() {
    QString error;
    // The module's load error comes back through the pointer and is appended to the status.
    network::Module* module = networkModule(&error);
    if (!module) {
        showStatus(m_ctx.str(Module_Not_Loaded) + error);
        return nullptr;
    }
    module->initSnmpClient(); // once, on the window's thread, before the worker's first session
    return module;
}

void TFMonitor::showStatus(const QString& text) {
    m_ui->L_Status->setText(text);
}

void TFMonitor::startPolling() {
    // Without readable access or a version nothing starts and the button keeps its start text.
    if (!m_access || !m_access->ok() || m_ui->CB_Version->count() == 0)
        return;
    // The trimmed address must parse as an IPv4 host before the timer starts; the status quotes
    // the text as typed.
    if (!platform::parseIpv4Host(toStd(m_ui->E_Address->text().trimmed()))) {
        showStatus(m_ctx.str(Not_An_Address) + m_ui->E_Address->text());
        return;
    }
    m_timer.start(m_ui->CB_Period->currentData().toInt());
    m_ui->Btn_Poll->setText(m_ctx.str(Stop_Polling));
    assignMnemonics(this); // the button's new text keeps a key
    pollNow();
}

void TFMonitor::stopPolling() {
    m_timer.stop();
    m_ui->Btn_Poll->setText(m_ctx.str(Start_Polling));
    assignMnemonics(this);
}

void TFMonitor::pollNow() {
    if (m_busy || !m_access)
        return; // the previous poll is still waiting for its answers
    network::Module* module = snmp();
    if (!module)
        return;
    // m_busy is cleared only in the reply, on this thread, so ticks during a slow poll are skipped
    // rather than queued.
    m_busy = true;
    // The worker lambda gets copies only and reads no widget or model.
    const auto access = m_access;
    const online::SessionSettings base = settings();
    const std::vector<const online::ProjectObject*> objects = m_model->objects();
    QPointer<TFMonitor> self(this);
    QMetaObject::invokeMethod(
        m_worker,
        [self, module, access, base, objects] {
            std::vector<online::PolledValue> results = module->pollObjects(*access, base, objects);
            QMetaObject::invokeMethod(
                self,
                [self, access, results = std::move(results)] {
                    if (!self)
                        return;
                    // Cleared before the access check, so a stale reply still lets polling go on
                    // for the reloaded rows.
                    self->m_busy = false;
                    if (self->m_access != access)
                        return; // the project was read again meanwhile: these rows are gone
                    // Results line up with rows because the objects snapshot came from this same
                    // access.
                    self->m_model->setResults(results, now());
                    // Counts rows with an error, e.g. 2 failing rows append the rows-failed entry
                    // and 2.
                    const auto failed =
                        std::count_if(results.begin(), results.end(),
                                      [](const online::PolledValue& r) { return !r.error.empty(); });
                    self->showStatus(
                        self->m_ctx.str(Last_Poll) + now() +
                        (failed ? self->m_ctx.str(Rows_Failed) + QString::number(failed) : QString()));
                    emit self->polled();
                },
                Qt::QueuedConnection);
        },
        Qt::QueuedConnection);
}

bool TFMonitor::setSelected() {
    const QModelIndexList selected = m_ui->TV_Objects->selectionModel()->selectedRows();
    const online::ProjectObject* object =
        selected.isEmpty() ? nullptr : m_model->object(selected.front().row());
    if (!object || !object->writable || !m_access) {
        showStatus(m_ctx.str(Select_Write_Row));
        return false;
    }
    const std::string text = toStd(m_ui->E_Value->text());
    image::RecordInput input;
    // The text is checked against the record here before any network call; the parsed input is not
    // used further, and the raw text is what setObject gets.
    if (const platform::Status checked = image::parseRecordInput(*object->record, text, input);
        !checked.ok()) {
        showStatus(m_ctx.str(Value_Refused) + toQ(checked.error()));
        return false;
    }
    network::Module* module = snmp();
    if (!module)
        return false;
    // The row index is kept for the reply, which uses it only if m_access is unchanged, so it
    // still names the same object.
    const int row = selected.front().row();
    const auto access = m_access;
    const online::SessionSettings base = settings();
    QPointer<TFMonitor> self(this);
    QMetaObject::invokeMethod(
        m_worker,
        [self, module, access, base, object, text, row] {
            // Sets and polls share the one worker thread, so they run one after another in the
            // order queued; a set does not wait on m_busy.
            const online::PolledValue result = module->setObject(*access, base, *object, text);
            QMetaObject::invokeMethod(
                self,
                [self, access, result, row] {
                    if (!self || self->m_access != access)
                        return;
                    if (result.error.empty()) {
                        // A successful set fills the row's value and time and clears its error
                        // without waiting for the next poll.
                        self->m_model->setValue(row, toQ(result.value), now());
                        self->showStatus(self->m_ctx.str(Set_Done) +
                                         toQ(self->m_model->object(row)->object.name) +
                                         QStringLiteral(" = ") + toQ(result.value));
                    } else {
                        self->showStatus(self->m_ctx.str(Set_Failed) + toQ(result.error));
                    }
                    emit self->setDone();
                },
                Qt::QueuedConnection);
        },
        Qt::QueuedConnection);
    // True means the set was queued, not that it worked; the outcome arrives with setDone.
    return true;
}

void TFMonitor::runTest() {
    if (!m_access || !m_access->ok())
        return;
    network::Module* module = snmp();
    if (!module)
        return;
    const auto access = m_access;
    const online::SessionSettings base = settings();
    QPointer<TFMonitor> self(this);
    QMetaObject::invokeMethod(
        m_worker,
        [self, module, access, base] {
            const std::vector<online::TestLine> lines = module->testAccess(*access, base);
            QMetaObject::invokeMethod(
                self,
                [self, lines] {
                    // Test lines don't refer to rows, so they are shown even after a reload.
                    if (!self)
                        return;
                    QStringList text;
                    for (const online::TestLine& line : lines)
                        text << toQ(line.label) + QStringLiteral(": ") +
                                    (line.error.empty() ? self->m_ctx.str(Works) : toQ(line.error));
                    self->showStatus(text.join(QLatin1Char('\n')));
                    emit self->tested();
                },
                Qt::QueuedConnection);
        },
        Qt::QueuedConnection);
}

QString TFMonitor::trapLine(const online::TrapEvent& event) const {
    QString line = now() + QStringLiteral("  ") + toQ(event.from) + QStringLiteral("  ") +
                   toQ(event.community) + QStringLiteral("  ");
    // The trap OID shows as numeric text unless a read-table record's trap OID matches it; then it
    // reads trapval plus that record's number, the last match winning.
    QString trapName = QStringLiteral(".") + toQ(generators::oidText(event.trapOid));
    if (m_access)
        for (const online::ProjectObject& object : m_access->objects)
            if (object.object.kind == generators::MibObjectKind::Record &&
                object.object.table == generators::MibTable::Read &&
                generators::mibTrapOid(object.object.number) == event.trapOid)
                trapName = QStringLiteral("trapval") + QString::number(object.object.number);
    line += trapName;
    // Each variable shows its object's name when the OID is found, else the numeric OID, then its
    // value text or, without a value, its error.
    for (const online::VarResult& var : event.vars) {
        const online::ProjectObject* object = m_access ? online::findObject(*m_access, var.oid) : nullptr;
        line +=
            QStringLiteral("  ") +
            (object ? toQ(object->object.name) : QStringLiteral(".") + toQ(generators::oidText(var.oid))) +
            QStringLiteral(" = ") + (var.value ? toQ(var.value->text) : toQ(var.error));
    }
    return line;
}

bool TFMonitor::startTraps() {
    // Any earlier listener is stopped first, so at most one trap thread exists.
    stopTraps();
    network::Module* module = snmp();
    if (!module)
        return false;
    std::string error;
    std::shared_ptr<network::TrapListener> receiver =
        module->openTrapListener("0.0.0.0", static_cast<uint16_t>(m_ui->SE_Trap_Port->value()), error);
    if (!receiver) {
        showStatus(toQ(error));
        return false;
    }
    m_trapStop = false;
    QPointer<TFMonitor> self(this);
    // The thread gets a pointer to m_trapStop; stopTraps joins before the window can be destroyed,
    // so the flag outlives the loop.
    m_trapThread = std::thread([self, receiver, stop = &m_trapStop] {
        // The flag is checked between receive(200) calls, so stopping waits for the current call
        // to return.
        while (!*stop) {
            // Each event is posted to the window's thread; only there are the list and trapLine
            // touched.
            for (online::TrapEvent& event : receiver->receive(200))
                QMetaObject::invokeMethod(
                    self,
                    [self, event = std::move(event)] {
                        if (!self)
                            return;
                        self->m_ui->LW_Traps->addItem(self->trapLine(event));
                        self->m_ui->LW_Traps->scrollToBottom();
                        emit self->trapShown();
                    },
                    Qt::QueuedConnection);
        }
    });
    m_ui->Btn_Listen->setText(m_ctx.str(Stop_Traps));
    assignMnemonics(this);
    showStatus(m_ctx.str(Receiving_Traps) + QString::number(m_ui->SE_Trap_Port->value()));
    return true;
}

void TFMonitor::stopTraps() {
    if (!m_trapThread.joinable())
        return;
    // The flag is set before join; the button text changes only once the thread has ended.
    m_trapStop = true;
    m_trapThread.join();
    m_ui->Btn_Listen->setText(m_ctx.str(Start_Traps));
    assignMnemonics(this);
}

} // namespace uc::ui

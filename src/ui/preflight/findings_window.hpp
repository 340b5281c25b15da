#pragma once

#include <QDialog>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/preflight/rules.hpp"
#include "ui/platform/app_context.hpp"

namespace uc::ui {

namespace Ui {
class TFFindings;
}

class TFParGen;
class TFSNMP_Trap_Access;
class TFDataAreaMap;

// Check project: the pre-flight findings of the active project, one line each (severity, rule,
// where, text). Activating a line (double click or Enter) opens the window concerned: Set
// Communication for ParGen.xml, the SNMP access editor at the row's page, row and cell.
class TFFindings : public QDialog {
    Q_OBJECT
public:
    TFFindings(AppContext& ctx, TFParGen* parGen, TFSNMP_Trap_Access* access, QWidget* parent = nullptr);
    ~TFFindings() override;

    void Set_Lang();
    // Runs the check on the active project's documents and lists the findings.
    void Refresh();
    const std::vector<preflight::Finding>& findings() const { return m_findings; }
    // Opens the window concerned by finding `index`, then checks the project again.
    void jumpTo(int index);
    // Opens the data-area map of the saved documents; a click on a row opens the editor there.
    void Btn_MapClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void fill();
    void showMap();

    std::unique_ptr<Ui::TFFindings> m_ui;
    AppContext& m_ctx;
    TFParGen* m_parGen;
    TFSNMP_Trap_Access* m_access;
    std::vector<preflight::Finding> m_findings;
    std::optional<std::string> m_loadError;
    TFDataAreaMap* m_map = nullptr;
};

} // namespace uc::ui

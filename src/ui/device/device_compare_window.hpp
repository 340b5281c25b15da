#pragma once

#include <QDialog>
#include <memory>
#include <optional>
#include <string>

#include "core/image/image_compare.hpp"
#include "ui/platform/app_context.hpp"

namespace uc::ui {

namespace Ui {
class DeviceCompareWindow;
}
class DifferenceModel;

// What the converter holds against what the active project compiles to.
struct DeviceComparisonInput {
    std::string deviceAddress;               // "192.168.0.5"
    std::string deviceBytes;                 // the 26624 bytes read
    std::optional<std::string> projectBytes; // nothing when the project does not compile
    std::string projectError;                // why it does not
};

// The comparison window: the differences, each value highlighted, or "no differences" plainly; the
// checksum of each side; and what can be done with the image read: save it, or make a project of it.
class DeviceCompareWindow : public QDialog {
    Q_OBJECT
public:
    DeviceCompareWindow(AppContext& ctx, DeviceComparisonInput input, QWidget* parent = nullptr);
    ~DeviceCompareWindow() override;
    void Set_Lang();

    const image::ImageComparison& comparison() const { return m_comparison; }
    // Asks for a file (and before replacing one) and writes the image read, atomically.
    void saveImageAs();
    // Asks for a project name and creates the project from the image read.
    void createProject();

private:
    void showSummary();

    std::unique_ptr<Ui::DeviceCompareWindow> m_ui;
    AppContext& m_ctx;
    DeviceComparisonInput m_input;
    image::ImageComparison m_comparison;
    DifferenceModel* m_model;
};

} // namespace uc::ui

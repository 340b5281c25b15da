#pragma once

#include <QDialog>
#include <memory>

#include "core/generators/gsdml_file_name.hpp"
#include "ui/platform/app_context.hpp"

namespace uc::ui {

namespace Ui {
class TFProfinetFileName;
}

// The PROFINET XML file-name dialog: a fixed prefix, the user's part and a suffix dated with the
// day the program started. On OK the composed name is left in Name_File_XML.
class TFProfinetFileName : public QDialog {
    Q_OBJECT
public:
    explicit TFProfinetFileName(AppContext& ctx, QWidget* parent = nullptr);
    ~TFProfinetFileName() override;
    void Set_Lang();
    // The composed file name, left here on OK.
    QString Name_File_XML;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void Btn_OKClick();

    std::unique_ptr<Ui::TFProfinetFileName> m_ui;
    AppContext& m_ctx;
    generators::CalendarDay m_startDay;
};

} // namespace uc::ui

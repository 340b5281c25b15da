#pragma once

#include <QFrame>
#include <memory>

namespace uc::ui {

namespace Ui {
class TitlePanel;
}

// The title panel P_Title at the top of every window: the software code in large grey type
// (L_SW_Code) over the window's subtitle (L_SW_Desc), on a white band with a rule under it. In a
// form it stands at the window's top edge; in a layout it keeps its height.
class TitlePanel final : public QFrame {
    Q_OBJECT
    // The type size of the software code: 16 pt in the dialogs, larger in the main window.
    Q_PROPERTY(int codePointSize READ codePointSize WRITE setCodePointSize)
public:
    static constexpr int Height = 52;

    explicit TitlePanel(QWidget* parent = nullptr);
    ~TitlePanel() override;

    void setDescription(const QString& text);
    QString description() const;
    int codePointSize() const { return m_codePointSize; }
    void setCodePointSize(int points);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::unique_ptr<Ui::TitlePanel> m_ui;
    int m_codePointSize = 16;
};

} // namespace uc::ui

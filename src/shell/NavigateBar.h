#pragma once
// The column of page buttons on the main window's left edge, with a painted
// hover hint per button. The main window connects the buttons.
#include <QWidget>

class CCommonToolTip;
class QToolButton;
class QVBoxLayout;

class CNavigateBar : public QWidget
{
    Q_OBJECT
public:
    explicit CNavigateBar(QWidget* parent = nullptr);
    ~CNavigateBar() override;

    // The main window reads these directly.
    QToolButton* m_btnTrade = nullptr;
    QToolButton* m_btnMainMenu = nullptr;
    QToolButton* m_btnCommonTrade = nullptr;
    QToolButton* m_btnLightTrade = nullptr;
    QToolButton* m_btnQuot = nullptr;
    QToolButton* m_btnChartTrade = nullptr;

    CCommonToolTip* toolTip() const { return m_toolTip; }

signals:
    void enterSignal();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void enterEvent(QEnterEvent* event) override;

private:
    QVBoxLayout* m_layout = nullptr;
    CCommonToolTip* m_toolTip = nullptr;
};

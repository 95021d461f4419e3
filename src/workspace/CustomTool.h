#pragma once
// The workspace's ToolBox: a small frameless window with one button per kind
// of workspace view. A click only emits a signal; the tab widget creates the
// view in its current tab. Six kinds are offered only to users with right 22;
// a kind that no view library registered shows a grey (disabled) button.
#include <QPoint>
#include <QWidget>
#include <functional>

class QPushButton;
class QToolButton;
class ToolTittleView;

class CustomTool : public QWidget
{
    Q_OBJECT
public:
    explicit CustomTool(QWidget* parent);
    ~CustomTool() override;

    // Greys every button whose view kind the predicate does not know; a
    // button of a known kind is enabled again.
    void setViewTypeAvailable(const std::function<bool(int viewType)>& isAvailable);
    // The button of a view kind (its ViewType), null for other numbers.
    QToolButton* buttonForViewType(int viewType) const;
    QList<QToolButton*> viewButtons() const;
    QPushButton* closeButton() const { return m_pushButtonClose; }
    QWidget* titleArea() const { return m_widgetTittle; }
    bool isDragging() const { return m_dragging; }

signals:
    void buttonClickClose();
    void buttonClickMiniQuotView();
    void buttonClickTradingView();
    void buttonClickOneClickTradeView();
    void buttonClickCurrOrderView();
    void buttonClickHisOrderView();
    void buttonClickQuotChartsView();
    void buttonClickAccountView();
    void buttonClickPositionView();
    void buttonClickMiniQuotOptionView();
    void buttonClickMiniClockView();
    void buttonClickAlgoTradeView();
    void buttonClickOptionalView();
    void buttonClickComboTradeView();
    void buttonClickOrderDepthView();
    void buttonClickTickChartView();
    void buttonClosePositionViewtView();
    void buttonChartTradeView();
    void buttonFlashOrderView();
    void buttonAccountTradeView();
    void signMouseEvent();

public slots:
    void onButtonClickClose();
    void onButtonClickMiniQuotView();
    void onButtonClickQuotChartsView();
    void onButtonClickMiniQuotOptionView();
    void onButtonClickOptionalView();
    void onButtonClickTradingView();
    void onButtonClickAlgoTradeView();
    void onButtonClickOneClickTradeView();
    void onButtonClickFlashOrderView();
    void onChartTradeView();
    void onButtonClickComboTradeView();
    void onButtonClickCurrOrderView();
    void onButtonClickHisOrderView();
    void onButtonClickAccountView();
    void onButtonClickPositionView();
    void onButtonClickAccountTradeView();
    void onButtonClickOrderDepthView();
    void onButtonClickMiniClockView();
    void onButtonClickTickChartView();
    void onClosePositionView();

public:
    // The palette's name of a kind, on one line, in the current language
    // (empty for a kind the palette does not offer).
    static QString kindName(int viewType);
    // A palette text on one line: its line breaks become a space, none
    // between Chinese characters.
    static QString joinLines(const QString& text);
    // The name as a wrapped note shows it: never broken over two lines.
    static QString keptWhole(const QString& name);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    struct Entry;
    static bool isHan(QChar c);
    static const Entry* entries();
    static int entryCount();
    void setTexts();
    void arrangeButtons(bool tradeRight);
    void updateMask();

    ToolTittleView* m_titleView = nullptr;
    QWidget* m_widgetTittle = nullptr;
    QPushButton* m_pushButtonClose = nullptr;
    QWidget* m_widgetTool = nullptr;
    QList<QToolButton*> m_buttons;  // in the order of entries()
    bool m_dragging = false;
    QPoint m_pressPos;
    QPoint m_windowTopLeft;
    QPoint m_windowBottomRight;
};

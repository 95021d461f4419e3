#pragma once
// A workspace tab outside the tab widget: a frameless window holding one tab
// page (its views keep their template id), with a title bar, moved by the
// title and resized by its edges. It routes the hot keys pressed in it to the
// views of its own page and adds its workspace to the tab backup whenever
// the tab widget saves its tabs. Dropped with its top-left corner over the
// tab bar, the page goes back as a tab (the tab widget does that).
#include <QPoint>
#include <QSize>
#include <QWidget>

#include "BaseConfig.h"

class QLabel;
class QPushButton;
class QVBoxLayout;

class CCustomTabPopup : public QWidget
{
    Q_OBJECT
public:
    // Edge zone that starts a resize.
    static constexpr int kEdgeMargin = 3;
    // The smallest window a stored geometry is given.
    static QSize minimumFloatingSize() { return QSize(200, 120); }

    explicit CCustomTabPopup(QWidget* parent = nullptr);
    ~CCustomTabPopup() override;

    // The page shown in the window (null is ignored).
    void setContentWidget(QWidget* page);
    QWidget* getContentWidget() const { return m_page; }
    int templateId() const;
    void setTitle(const QString& title);
    bool isMaximizedByButton() const { return m_maximized; }

    // The pure resize rule of an edge drag: frame edges follow the cursor;
    // an extent at its minimum only grows, at its maximum only shrinks.
    static QRect resizedFrame(const QRect& frame, int edges, const QPoint& cursor, const QSize& minSize,
                              const QSize& maxSize);

signals:
    void dragRelease(QPoint globalPos);
    void popupMoveSignal(QPoint globalPos);
    void closeSignal();

public slots:
    void on_buttonMaximized_clicked();
    // Appends the window's entry to the stored tab backup; with isClose
    // also closes its views and the window.
    void onClose(bool isClose);
    // A hot key from the main window's filter: taken only while this window
    // is active and the press did not come through this window's own filter.
    void onHotkeyTrigger(BaseConfig::HotKeyFunType hotkey);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void setupForm();
    void deliver(BaseConfig::HotKeyFunType hotkey);
    int edgesAt(const QPoint& global) const;

    QWidget* m_titleWidget = nullptr;
    QLabel* m_pictureLabel = nullptr;
    QLabel* m_titleLabel = nullptr;
    QPushButton* m_minimizeButton = nullptr;
    QPushButton* m_maximizeButton = nullptr;
    QPushButton* m_closeButton = nullptr;
    QWidget* m_mainWidget = nullptr;
    QVBoxLayout* m_contentLayout = nullptr;
    QWidget* m_page = nullptr;

    bool m_dragging = false;
    bool m_resizing = false;
    bool m_maximized = false;
    int m_edges = 0;
    QPoint m_pressGlobal;
    QPoint m_frameTopLeft;
    QPoint m_frameBottomRight;
    // The press now being delivered by this window's own filter: the main
    // window's signal for the same press (if any) is not taken again.
    bool m_delivering = false;
};

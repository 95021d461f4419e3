#pragma once
// The base of every view of the workspace: a frameless sub-window of a tab
// page's MDI area with a title area, a close button and a content area, a
// one-pixel border showing its link group and selection, its own drag by
// the title and resize by the edges (confined to the page, snapping to the
// page and to the tab's other views), and the virtual interface through
// which the workspace saves, restores, links and drives it.
#include <QJsonObject>
#include <QMdiSubWindow>
#include <QPoint>
#include <QPointer>
#include <QPushButton>
#include <QRect>
#include <QVariant>
#include <QVector>
#include <cstdint>

class QHBoxLayout;
class QLayout;
class QVBoxLayout;

// Tells the view that the mouse entered it (the view then resets its cursor).
class MiniCustomWidget : public QWidget
{
    Q_OBJECT
public:
    explicit MiniCustomWidget(QWidget* parent = nullptr) : QWidget(parent) {}

signals:
    void enterSignal();

protected:
    void enterEvent(QEnterEvent* event) override;
};

class MiniCustomButton : public QPushButton
{
    Q_OBJECT
public:
    explicit MiniCustomButton(QWidget* parent = nullptr) : QPushButton(parent) {}

signals:
    void enterSignal();

protected:
    void enterEvent(QEnterEvent* event) override;
};

class MiniCustomView : public QMdiSubWindow
{
    Q_OBJECT
public:
    // Link-group ids: 1 to 9 colour groups, 10 not linked.
    static constexpr uint32_t kUnlinkedGroup = 10;
    static constexpr int kSnapDistance = 12;
    // The rows from the view's top to the bottom of its title bar (frame 2,
    // border 1, bar 25): where its link, lock and close buttons lie.
    static constexpr int kTitleBarHeight = 28;

    explicit MiniCustomView(QWidget* parent = nullptr);
    // Unregisters the view unless its close already did.
    ~MiniCustomView() override;

    virtual int getViewType() const { return m_viewType; }
    // The frame on the page whatever its scroll: geometry() moved back by
    // the MDI area's scroll offset.
    QRect pageGeometry() const;
    // "geometry" [top, bottom, left, right] of pageGeometry() and "ViewType";
    // subclasses add their own keys.
    virtual QJsonObject getViewParam();
    // Applies "geometry" (order entry and clock only move) and hands a
    // stored "symbol" to the view's link group. Always true.
    virtual bool setViewParam(const QJsonObject& json);
    // A link-group payload (AccountMsg, SymbolMsg, ...); the base ignores it.
    virtual void onNotify(const QVariant& info);
    virtual void retranslate() = 0;
    // A hot key routed to this view (BaseConfig::HotKeyFunType).
    virtual void onHotkeyTrigger(uint hotkey);
    // The window the view's pop-ups belong to now (its tab moved).
    virtual void setDialogParent(QWidget* parent);
    virtual QString getCurAccount();
    virtual void onResizeFinished();

    void setViewType(int viewType) { m_viewType = viewType; }
    // Process-unique, never reused, never an address.
    int getViewId() const { return m_viewId; }
    uint32_t getGroupId() const { return m_groupId; }
    int getTemplateId() const { return m_templateId; }
    // Stores the tab's template id and registers the view with the link
    // registry (which hands it its group's symbol and account).
    void setTemplateId(int templateId);
    // The tab page that bounds drags and resizes.
    bool setTabPage(QWidget* page);
    QWidget* tabPage() const { return m_tabPage; }
    bool setTitleWidget(QWidget* widget);
    bool setContentWidget(QWidget* widget);
    bool setContentLayout(QLayout* layout);
    void setContentFixedWidth(int width);
    bool setHResizeEnabled(bool enabled);
    bool setVResizeEnabled(bool enabled);
    bool isMoving() const { return m_isMoving; }
    bool isResizing() const { return m_isResizing; }
    // The current border style sheet (the tests read the colours here).
    QString borderStyleSheet() const;

signals:
    void moveChangeSignal();
    void notifySignal(MiniCustomView* pView, QVariant info);

public slots:
    void setGroupId(uint32_t groupId);
    // type: a group id; style 0 selected, any other unselected.
    void setBorderColor(uint32_t type = 1, int style = 1);
    void resetCursor();
    void changeEvent(QEvent* event) override;
    void aboutToActivateSlot();
    void onThemesChanged();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    friend class CMiniViewManage;
    void setSelectedProperty(bool selected);
    // The page's usable area in global coordinates: the pointer is held
    // inside it during a drag or resize (positions are clamped to it, which
    // also works where the platform has no cursor clip).
    QRect confinementRect() const;
    QPoint confined(const QPoint& global) const;
    // A point of the parent's coordinates for a global position.
    QPoint toParent(const QPoint& global) const;
    QVector<QRect> otherViewFrames() const;
    void unregister();

    int m_viewType = 0;
    int m_viewId = 0;
    int m_templateId = 0;
    uint32_t m_groupId = 1;
    bool m_isMoving = false;
    bool m_isResizing = false;
    bool m_hResizeEnabled = false;
    bool m_vResizeEnabled = false;
    bool m_registered = false;
    int m_resizeEdges = 0;
    QPoint m_pressGlobalPos;
    QRect m_pressFrame;
    // Taken when a drag or resize starts: nothing else moves or resizes
    // while the mouse holds this view, so each move only compares.
    QVector<QRect> m_dragSnapFrames;
    QRect m_pressPageFrame;
    QRect m_pressClip;
    QPointer<QWidget> m_tabPage;
    QWidget* m_contentWidget = nullptr;
    QVBoxLayout* m_contentLayout = nullptr;
    QWidget* m_subWindow = nullptr;
    QWidget* m_border = nullptr;  // the border's sheet, over the frame's edges
    QVBoxLayout* m_verticalLayout = nullptr;
    QHBoxLayout* m_titleLayout = nullptr;
    MiniCustomWidget* m_widgetTittle = nullptr;
    MiniCustomButton* m_pushButtonClose = nullptr;
    MiniCustomWidget* m_widgetWindow = nullptr;
};

QT_DECL_METATYPE_EXTERN_TAGGED(MiniCustomView*, MiniCustomView_ptr, )

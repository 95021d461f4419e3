#pragma once
// The parts the workspace tab widget is built from: the page of one tab (its
// MDI area and template id), the tab bar (translated names, rename by double
// click, a template button per tab, drag-out of a tab) and the row of corner
// buttons beside the tabs.
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QPointer>
#include <QRect>
#include <QSize>
#include <QTabBar>
#include <QWidget>

class QLineEdit;
class QMdiArea;
class QMdiSubWindow;
class QPushButton;
class MiniCustomView;

class CCustomTabPage : public QWidget
{
    Q_OBJECT
public:
    CCustomTabPage(int templateId, QWidget* parent);

    int getTemplateId() const { return m_templateId; }
    QMdiArea* mdiArea() const { return m_mdiArea; }
    QMdiSubWindow* addSubWindow(QWidget* view);

    // A saved layout (a tab of the backup, a user template) as it was
    // stored and as the page laid it out: each stored view element,
    // whether the page kept it, the view made for it and the frame on the
    // page that view was given.
    struct OpenedLayout
    {
        QSize pageSize;
        QList<QJsonObject> elements;
        QList<bool> kept;
        QList<QPointer<MiniCustomView>> views;
        QList<QRect> frames;
    };
    void setOpenedLayout(const OpenedLayout& layout) { m_opened = layout; }
    const OpenedLayout& openedLayout() const { return m_opened; }
    void forgetOpenedLayout() { m_opened = OpenedLayout(); }

    // The page's views as a save writes them, and the page size they are
    // drawn on. While the views of a saved layout it opened keep the frames
    // it gave them, none closed or added, the layout as it was stored (the
    // views left out included), so that opening a tab on a smaller page and
    // saving it untouched does not shrink it; otherwise each view's frame
    // on the page and the page's size.
    QJsonArray savedViews(QSize* pageSize) const;
    // The page's room for views: the MDI area's viewport once laid out.
    QSize viewArea() const;

protected:
    // The wheel never scrolls the workspace vertically: the MDI area hands
    // its wheel events to its vertical scroll bar, which swallows them here.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    int m_templateId;
    QMdiArea* m_mdiArea = nullptr;
    OpenedLayout m_opened;
};

class CCustomTradeTabBar : public QTabBar
{
    Q_OBJECT
public:
    explicit CCustomTradeTabBar(QWidget* parent);

    void addTemplateButton(int index);
    // Stores the untranslated name as the current tab's data and shows its
    // translation.
    void setCurrentTabName(const QString& name);
    // The tab's name as shown (translated), "&" as typed.
    QString shownTabName(int index) const;
    // The built-in layout names and the word "Module" translated; a name the
    // user typed unchanged.
    static QString translateTabName(const QString& name);
    QLineEdit* nameEdit() const { return m_nameEdit; }
    int editIndex() const { return m_editIndex; }

signals:
    void beginDragOut(int index);
    void useCommonTemplateSignal(QString templateId);
    void useUserTemplateSignal(QString name);
    void manageTemplatesSignal();
    void resizeSignal(int width);

public slots:
    void onTemplateButtonClicked();
    void onTabBarDoubleClicked(int index);
    void getTabName();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    // Stores the name and shows it: "&" stays a character, no shortcut.
    void setTabName(int index, const QString& name);

    bool m_isPressed = false;
    bool m_isDraggingOut = false;
    QJsonObject m_commonTemplates;
    QLineEdit* m_nameEdit = nullptr;
    int m_editIndex = -1;
};

class CCustomButtonsWidget : public QWidget
{
    Q_OBJECT
public:
    explicit CCustomButtonsWidget(QWidget* parent);

    void setToolBoxSelected(bool selected);
    QPushButton* toolBoxButton() const { return m_pushButtonTool; }
    QPushButton* monitorButton() const { return m_btnMinBondView; }
    QPushButton* saveTemplateButton() const { return m_btnSaveTemplate; }
    QPushButton* manageTemplateButton() const { return m_btnTemplateManage; }

signals:
    void clickedMinMonitorSignal();
    void clickedCustomToolSignal();
    void clickedSaveTemplateSignal();
    void clickedManageTemplateSignal();

protected:
    void changeEvent(QEvent* event) override;

private:
    void setToolTips();

    QPushButton* m_btnMinBondView = nullptr;
    QPushButton* m_pushButtonTool = nullptr;
    QPushButton* m_btnSaveTemplate = nullptr;
    QPushButton* m_btnTemplateManage = nullptr;
};

// Sets the "SelectedWidget" property the style sheets select on and
// re-polishes the widget.
void setSelectedProperty(QWidget* widget, bool selected);

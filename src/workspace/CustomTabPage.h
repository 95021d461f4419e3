#pragma once
// The parts the workspace tab widget is built from: the page of one tab (its
// MDI area and template id), the tab bar (translated names, rename by double
// click, a template button per tab, drag-out of a tab) and the row of corner
// buttons beside the tabs.
#include <QJsonObject>
#include <QTabBar>
#include <QWidget>

class QLineEdit;
class QMdiArea;
class QMdiSubWindow;
class QPushButton;

class CCustomTabPage : public QWidget
{
    Q_OBJECT
public:
    CCustomTabPage(int templateId, QWidget* parent);

    int getTemplateId() const { return m_templateId; }
    QMdiArea* mdiArea() const { return m_mdiArea; }
    QMdiSubWindow* addSubWindow(QWidget* view);

protected:
    // The wheel never scrolls the workspace vertically: the MDI area hands
    // its wheel events to its vertical scroll bar, which swallows them here.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    int m_templateId;
    QMdiArea* m_mdiArea = nullptr;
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

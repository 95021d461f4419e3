#pragma once
// The mini-view workspace of the main window. For now an empty tab widget:
// it stores nothing and only logs each call, so the main window's page
// switching, keyboard symbols and close sequence run against it.
#include <QTabWidget>
#include <QVariant>

class CCustomTabWidget : public QTabWidget
{
    Q_OBJECT
public:
    explicit CCustomTabWidget(QWidget* parent = nullptr);
    ~CCustomTabWidget() override;

    void restoreTabsLayout();
    // Stores the tabs; when closing also deletes their views. Emits
    // closeSignal(closing).
    void saveTabsLayout(bool closing);
    // Hides the tool window, saves the tabs with closing true and closes.
    void closeWorkspace();
    void hideToolBox();
    void restoreToolBox();
    // The variant holds a SymbolMsg for the current template's views.
    void sendKeyboardSymbol(const QVariant& msg);

signals:
    void closeSignal(bool closing);
};

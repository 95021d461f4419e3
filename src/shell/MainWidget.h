#pragma once
// The page area of the main window: an empty styled widget that holds the
// current page's layout.
#include <QWidget>

class CMainWidget : public QWidget
{
    Q_OBJECT
public:
    explicit CMainWidget(QWidget* parent = nullptr);
    ~CMainWidget() override;

signals:
    void enterSignal();

protected:
    void enterEvent(QEnterEvent* event) override;
};

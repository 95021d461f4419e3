#pragma once
// The embedded browser of the chart pages: key presses reaching its child
// widgets become application hot keys, and Tab presses are reported to the
// owner; the page still receives every key.
#include <QWebEngineView>

class CWebEngineView : public QWebEngineView
{
    Q_OBJECT
public:
    explicit CWebEngineView(QWidget* parent = nullptr);

signals:
    void tabPressSignal();

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
};

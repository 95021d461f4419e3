#pragma once
// One web page inside the program (privacy policy, service agreement,
// purchase page) in a frameless window with a title strip and an OK button.
// Closing it deletes it and wipes the web cache and cookies of the page's
// profile. The web view's header stays out of here: it is costly to parse.
#include <QDialog>
#include <QPoint>

class QLabel;
class QPushButton;
class QVBoxLayout;
class QWebEngineView;
class QWidget;

class NewInfoDialog : public QDialog
{
    Q_OBJECT
public:
    explicit NewInfoDialog(QWidget* parent = nullptr);
    ~NewInfoDialog() override;

    // Point size by index: 0 → 10, 1 → 12, 2 → 14, 3 → 16, others 12.
    void setFontSize(int index);
    // Loads an http or https address and shows the title. Any other address
    // (a file, a script, nothing) loads nothing and is logged. True when the
    // page is loading.
    bool loadPage(const QString& url, const QString& title);
    QWebEngineView* webView() const { return m_webView; }

public slots:
    void OnBtnMaximize();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QWidget* m_titleWidget = nullptr;
    QLabel* m_titleLabel = nullptr;
    QPushButton* m_maximizeButton = nullptr;
    QPushButton* m_closeButton = nullptr;
    QVBoxLayout* m_webVBoxLayout = nullptr;
    QPushButton* m_okButton = nullptr;
    QWebEngineView* m_webView = nullptr;
    bool m_dragging = false;
    QPoint m_pressGlobal;
    QPoint m_frameTopLeft;
    QPoint m_frameBottomRight;
};

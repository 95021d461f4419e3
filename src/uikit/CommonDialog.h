#pragma once
// The frameless dialog frame every small dialog builds on: a title strip with
// a title, a maximise and a close button, one content widget in the body,
// dragging by the strip, and membership of the follow-window list.
#include <QDialog>
#include <QPoint>

class QLabel;
class QPushButton;
class QVBoxLayout;

class CommonDialog : public QDialog
{
    Q_OBJECT
public:
    explicit CommonDialog(QWidget* parent = nullptr);
    ~CommonDialog() override;

    // The first call places the widget; later calls change nothing. True.
    bool setContentWidget(QWidget* widget);
    bool setTitle(const QString& title);
    void hideMaximizeButton(bool hide);
    // Subclasses set their translated title here and call it themselves.
    virtual void retranslate();

public slots:
    void OnBtnMaximize();

protected:
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void retranslateForm();

    // the form
    QWidget* m_titleWidget = nullptr;
    QLabel* m_iconLabel = nullptr;
    QLabel* m_titleLabel = nullptr;
    QPushButton* m_maximizeButton = nullptr;
    QPushButton* m_closeButton = nullptr;
    QWidget* m_mainWidget = nullptr;
    QVBoxLayout* m_contentLayout = nullptr;

    bool m_dragging = false;
    QPoint m_pressGlobal;
    QPoint m_frameTopLeft;
    QPoint m_frameBottomRight;
    QWidget* m_contentWidget = nullptr;
};

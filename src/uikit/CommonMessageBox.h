#pragma once
// The frameless message box every window reports, warns and asks through,
// the process-wide prompt box that opens one-button boxes on request, and a
// label type of its own for the style sheets.
#include <QDialog>
#include <QLabel>

#include "FramelessDrag.h"

class CCheckBox;
class QPushButton;

class CommonMessageBox : public QDialog
{
    Q_OBJECT
public:
    // type 1: OK only; any other: OK and Cancel. The title is accepted and
    // shown nowhere. purchase: the "Go Purchase" variant.
    CommonMessageBox(int type, const QString& title, const QString& content,
                     QWidget* parent = nullptr, bool purchase = false);
    ~CommonMessageBox() override;

    void setCheckBoxHidden(bool hidden);
    void setVisible(bool visible) override;

    // The notice type the box was opened for (set by the notification
    // manager; -1 when unset): a confirmation switches off its own setting.
    int noticeType() const { return m_noticeType; }
    void setNoticeType(int type) { m_noticeType = type; }

public slots:
    void on_OKBtn_clicked();
    void on_CancelBtn_clicked();
    void onLinkActived();

signals:
    void closeSignal();
    void confirmSettingChanged();
    void linkActivedSignal();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QWidget* m_mainWidget = nullptr;
    QLabel* m_titleLabel = nullptr;
    QLabel* m_contentLabel = nullptr;
    QPushButton* m_noticeBtn = nullptr;
    CCheckBox* m_checkBox = nullptr;
    QPushButton* m_okBtn = nullptr;
    QPushButton* m_cancelBtn = nullptr;
    FramelessDrag m_drag;
    int m_noticeType = -1;
};

// One per process, created on first use on the GUI thread, never destroyed.
class CPromptBox : public QObject
{
    Q_OBJECT
public:
    static CPromptBox* instance();

signals:
    void ShowMsg_signal(QString title, QString text, QPoint offset = QPoint(0, 0));
    void closeSignal();

public slots:
    void onShowMsg_signal(QString title, QString text, QPoint offset);
    void onCloseSlot();

private:
    CPromptBox() = default;
};

class CommonLabel : public QLabel
{
    Q_OBJECT
public:
    explicit CommonLabel(QWidget* parent = nullptr);
};

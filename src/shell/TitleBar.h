#pragma once
// The strip across the top of the main window: the edition logo, the clock,
// the client id and the window buttons. It acts on nothing but the clock and
// its two small menus; the main window connects the buttons.
#include <QWidget>

class QLabel;
class QPushButton;

// The small picture-and-name widget of the client id.
class UserInfoWidget : public QWidget
{
    Q_OBJECT
public:
    explicit UserInfoWidget(QWidget* parent = nullptr);
    // Sets the name and its tool tip.
    void setName(const QString& name);
    QString name() const;

private:
    QPushButton* m_btnUserPic = nullptr;
    QLabel* m_lblUserName = nullptr;
};

class CTitleBar : public QWidget
{
    Q_OBJECT
public:
    explicit CTitleBar(QWidget* parent = nullptr);
    ~CTitleBar() override;

    // The main window reads these directly.
    QPushButton* m_btnThemes = nullptr;
    QPushButton* m_btnMin = nullptr;
    QPushButton* m_btnMax = nullptr;
    QPushButton* m_btnClose = nullptr;
    UserInfoWidget* m_wdgtUserInfo = nullptr;

    QString clockText() const;
    // The clock's text for a time: four-digit year, two-digit rest.
    static QString formatClock(const QDateTime& time);

signals:
    void enterSignal();
    void saveDefaultLayoutSignal();
    void loadDefaultLayoutSignal();

public slots:
    void timerUpdate();
    void onLayoutButtonClicked(bool checked = false);
    void onQuoteChangeBtnClicked();

protected:
    void enterEvent(QEnterEvent* event) override;

private:
    QPushButton* m_logoPushButton = nullptr;
    QPushButton* m_timeIconBtn = nullptr;
    QLabel* m_timeLabel = nullptr;
    QPushButton* m_quoteChangeButton = nullptr;
    QPushButton* m_layoutButton = nullptr;
};

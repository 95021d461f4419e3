#pragma once
// The "Warnings" page of the settings window: the sound reminder bar with
// its order and system sub-pages. Each switch is staged under the group
// "Reminders" of "TempSystemSet.cfg".
//
// The window constructs RemindersSetView(parent) and needs nothing else.
#include <QWidget>
#include <memory>

#include "SettingsPageTools.h"

class CCheckBox;
class ConfirmView;
class QEvent;
class QPushButton;

class OrderSoundSetView : public QWidget
{
    Q_OBJECT
public:
    explicit OrderSoundSetView(QWidget* parent = nullptr);
    ~OrderSoundSetView() override;

public slots:
    void onOrderSubEnableChange(int state);
    void onOrderFillEnableChange(int state);
    void onOrderErrorEnableChange(int state);

protected:
    void changeEvent(QEvent* event) override;

private:
    void retranslateUi();

    CCheckBox* m_orderSubmit = nullptr;
    CCheckBox* m_orderFill = nullptr;
    CCheckBox* m_orderError = nullptr;
};

class SystemSoundSetView : public QWidget
{
    Q_OBJECT
public:
    explicit SystemSoundSetView(QWidget* parent = nullptr);
    ~SystemSoundSetView() override;

public slots:
    void onTradeServerReminderChanged(int state);
    void onQuotServerReminderChanged(int state);
    void onMessageBusReminderChanged(int state);

protected:
    void changeEvent(QEvent* event) override;

private:
    void retranslateUi();

    CCheckBox* m_tradeServerCheckBox = nullptr;
    CCheckBox* m_quotServerCheckBox = nullptr;
    CCheckBox* m_messageBusCheckBox = nullptr;
};

class SoundSetBarView : public QWidget
{
    Q_OBJECT
public:
    explicit SoundSetBarView(QWidget* parent = nullptr);
    ~SoundSetBarView() override;

public slots:
    void on_orderReminderBtClicked();
    void on_systemReminderBtClicked();

protected:
    void changeEvent(QEvent* event) override;

private:
    void retranslateUi();

    QWidget* m_tabStrip = nullptr;
    QPushButton* m_orderReminderButton = nullptr;
    QPushButton* m_systemReminderButton = nullptr;
    QWidget* m_soundSet = nullptr;
    std::unique_ptr<SettingPageArea> m_pages;
    // Placed at once, so its Qt parent owns it.
    OrderSoundSetView* m_orderSoundSet = nullptr;
    // Parentless until first shown; deleted by the bar.
    SystemSoundSetView* m_systemSoundSet = nullptr;
};

class RemindersSetView : public SettingBarPage
{
    Q_OBJECT
public:
    explicit RemindersSetView(QWidget* parent = nullptr);
    ~RemindersSetView() override;

public slots:
    void on_soundBtSetClicked();

protected:
    void changeEvent(QEvent* event) override;

private:
    void retranslateUi();

    QWidget* m_basicBar = nullptr;
    QPushButton* m_btnSound = nullptr;
    QPushButton* m_btMargin = nullptr;
    QWidget* m_setWidget = nullptr;
    QWidget* m_noticeSetWidget = nullptr;
    ConfirmView* m_confirmView = nullptr;
    SoundSetBarView* m_soundSetBar = nullptr;
    std::unique_ptr<SettingPageArea> m_pages;
};

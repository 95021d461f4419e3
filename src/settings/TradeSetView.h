#pragma once
// The "Trade" page of the settings window and its sub-pages: order
// confirmations (general and one-click), order input, the transaction alert
// (TradeAlertSet.h) and the default fill. Each page reads the store once when
// built and stages every edit in "TempSystemSet.cfg"; the window commits.
//
// The window constructs TradeSetView(parent, store) with the store it
// commits to (null: the process-wide one) and needs nothing else from it.
#include <QWidget>
#include <memory>

#include "SettingsPageTools.h"

class CCheckBox;
class CLoginDataManager;
class ConfirmView;
class QEvent;
class QLabel;
class QPushButton;
class QRadioButton;
class QToolButton;
class TradeAlertSet;

class TradeComfirmSet : public QWidget
{
    Q_OBJECT
public:
    explicit TradeComfirmSet(QWidget* parent = nullptr, CLoginDataManager* store = nullptr);
    ~TradeComfirmSet() override;

public slots:
    void onSubOrderConfirmChanegd(int state);
    void onCancelOrderConfirmChanegd(int state);
    void onCancelAllOrderConfirmChanegd(int state);
    void onActiveOrderConfirmChanegd(int state);
    void onActiveAllOrderConfirmChanegd(int state);
    void onInactiveOrderConfirmChanegd(int state);
    void onInactiveAllOrderConfirmChanegd(int state);
    void onComboTradeConfirmChanegd(int state);

protected:
    void changeEvent(QEvent* event) override;

private:
    void retranslateUi();

    CCheckBox* m_subOrder = nullptr;
    CCheckBox* m_cancelOrder = nullptr;
    CCheckBox* m_activeOrder = nullptr;
    CCheckBox* m_inactiveOrder = nullptr;
    CCheckBox* m_cancelAllOrder = nullptr;
    CCheckBox* m_activeAllOrder = nullptr;
    CCheckBox* m_inactiveAllOrder = nullptr;
    CCheckBox* m_comboTrade = nullptr;
};

class OneClickOrderConfimSet : public QWidget
{
    Q_OBJECT
public:
    explicit OneClickOrderConfimSet(QWidget* parent = nullptr, CLoginDataManager* store = nullptr);
    ~OneClickOrderConfimSet() override;

public slots:
    void onSubOrderConfirmChanegd(int state);
    void onCancelOrderConfirmChanegd(int state);
    void onCancelAllOrderConfirmChanegd(int state);

protected:
    void changeEvent(QEvent* event) override;

private:
    void retranslateUi();

    CCheckBox* m_subOrder = nullptr;
    CCheckBox* m_orderCancel = nullptr;
    CCheckBox* m_cancelAllOrder = nullptr;
};

class ConfirmSetBarView : public QWidget
{
    Q_OBJECT
public:
    explicit ConfirmSetBarView(QWidget* parent = nullptr, CLoginDataManager* store = nullptr);
    ~ConfirmSetBarView() override;

public slots:
    void on_tradeConfirmButtonClicked();
    void on_oneClickConfirmButtonClicked();

protected:
    void changeEvent(QEvent* event) override;

private:
    void retranslateUi();

    QPushButton* m_tradeButton = nullptr;
    QPushButton* m_onclickButton = nullptr;
    QWidget* m_ConfimrSet = nullptr;
    std::unique_ptr<SettingPageArea> m_pages;
    // Both owned: deleted with the bar, shown or not.
    OneClickOrderConfimSet* m_oneClickSet = nullptr;
    TradeComfirmSet* m_tradeComfirmSet = nullptr;
};

class TradeInputSet : public QWidget
{
    Q_OBJECT
public:
    explicit TradeInputSet(QWidget* parent = nullptr, CLoginDataManager* store = nullptr);
    ~TradeInputSet() override;

public slots:
    void onTradeinputClearSetChange(int state);

protected:
    void changeEvent(QEvent* event) override;

private:
    void retranslateUi();

    QLabel* m_label = nullptr;
    CCheckBox* m_ChBoxTradeInpuClear = nullptr;
    QLabel* m_label2 = nullptr;
};

class TradeDefaultFill : public QWidget
{
    Q_OBJECT
public:
    explicit TradeDefaultFill(QWidget* parent = nullptr, CLoginDataManager* store = nullptr);
    ~TradeDefaultFill() override;

public slots:
    void onSingleClickSlot();
    void onDoubleClickSlot();

protected:
    void changeEvent(QEvent* event) override;

private:
    void retranslateUi();
    // "0" for double click, "1" for single click, nothing with neither checked.
    void saveFillMode();

    QLabel* m_label = nullptr;
    QRadioButton* m_singleClick = nullptr;
    QRadioButton* m_doubleClick = nullptr;
};

class TradeSetView : public SettingBarPage
{
    Q_OBJECT
public:
    explicit TradeSetView(QWidget* parent = nullptr, CLoginDataManager* store = nullptr);
    ~TradeSetView() override;

public slots:
    void onComfirmBtSetClicked();
    void onOrderInputSetBtClicked();
    void onTradeAlertSetBtClicked();
    void onTradeDefaultFillClicked();

protected:
    void changeEvent(QEvent* event) override;

private:
    void retranslateUi();

    QWidget* m_tradeBarView = nullptr;
    QToolButton* m_btConfirmSet = nullptr;
    QToolButton* m_btOrderInputSet = nullptr;
    QToolButton* m_btnTradeAlertSet = nullptr;
    QToolButton* m_btnDefaultFill = nullptr;
    QWidget* m_setWidget = nullptr;
    QWidget* m_tradeSetWidget = nullptr;
    ConfirmView* m_confimWidget = nullptr;
    std::unique_ptr<SettingPageArea> m_pages;
    // Made without a parent and deleted here, before the QWidget base
    // destroys the children (a shown page is a child of the page area).
    ConfirmSetBarView* m_confirmSetBar = nullptr;
    TradeInputSet* m_tradeInputSet = nullptr;
    TradeAlertSet* m_tradeAlertSet = nullptr;
    TradeDefaultFill* m_tradeDefaultFill = nullptr;
};

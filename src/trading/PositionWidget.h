#pragma once
// The tabbed account area of the Account Trade view: positions, today's
// orders and fills, balances per currency, history orders and fills of one
// account, one tab in the content area at a time, switched by a row of
// buttons under it. It keeps no trading data: each tab fetches its own. It
// opens the trade and amend dialogs from the position tab and turns the
// tabs' and dialog's signals into link-group messages for its owner.
#include <QJsonObject>
#include <QPointer>
#include <QVariant>
#include <QWidget>

#include "PositionDisplayRecords.h"
#include "STOrderData.h"

class CCYAccountInfoWidget;
class CHisOrderWidget;
class CHisTransWidget;
class CTradeDiaolog;
class Currentorderviewb;
class PositionViewA;
class QHBoxLayout;
class QPushButton;
class QVBoxLayout;
class TransOrderWidget;

class CPositionWidget : public QWidget
{
    Q_OBJECT
public:
    enum Tab { PositionTab, OrderTab, FillTab, CurrencyTab, HistoryOrderTab, HistoryFillTab, TabCount };

    explicit CPositionWidget(QWidget* parent = nullptr);
    ~CPositionWidget() override;

    // The second construction step: the tabs and their connections; the
    // position tab shows first for 1, the order tab for anything else.
    void init(int firstTab);

    void setAccount(const QString& account);
    QString account() const { return m_account; }
    void setAccountLock(bool isLock);
    void setViewParam(const QJsonObject& json);
    void getViewParam(QJsonObject& json) const;
    void onHotkeyTrigger(int type);
    // The owner's position pushes for its own account; merged only while
    // the position tab shows.
    void onUpdatePositionAllData(const UIShowStruct::STAccountPositionInfo& info);
    void onUpdatePositionData(const UIShowStruct::STPositionInfo& position);
    void hideTradeDialog();
    void showTradeDialog();

    // Whether the position table holds a full list of the account merged
    // while it showed: until then a double click opens nothing.
    bool positionsCurrent() const { return m_positionsCurrent; }
    // The host's position subscription ended: pushes stop until the next
    // full list, so no order is decided on the rows shown now.
    void markPositionsStale() { m_positionsCurrent = false; }
    QWidget* currentTab() const { return m_currentTab; }
    QWidget* tab(Tab tab) const;
    QPushButton* button(Tab tab) const { return m_buttons[tab]; }
    QPushButton* selectedButton() const { return m_selectedButton; }
    PositionViewA* positionTab() const { return m_positionTab; }
    Currentorderviewb* orderTab() const { return m_orderTab; }
    CTradeDiaolog* tradeDialog() const;
    QVBoxLayout* contentLayout() const { return mainverticalLayout; }

signals:
    void notifySignal(QVariant info);

public slots:
    void ShowOrderWidget();
    void ShowPosition();
    void ShowTradeRecoredWidget();
    void ShowAccountWidget();
    void ShowHistoryOrderWidget();
    void ShowHistoryTransWidget();
    void clickedProcess(QString symbol);
    void onCreateTradeView(QJsonObject obj);
    void onCreateModifyOrderView(UIShowStruct::STOrderData order);
    void onTradeDialogClose();
    void onAccountChangedSlot(const QString& account);
    void onSymbolLockStatusChanged(bool isLock);
    void onAccountLockStatusChanged(bool isLock);

protected:
    void changeEvent(QEvent* event) override;

private:
    void setupUi();
    void retranslateUi();
    void selectTab(Tab tab);

    QVBoxLayout* verticalLayout = nullptr;
    QWidget* m_mainwidget = nullptr;
    QVBoxLayout* mainverticalLayout = nullptr;
    QWidget* m_Optionwidget = nullptr;
    QPushButton* m_buttons[TabCount] = {};
    QWidget* m_currentTab = nullptr;
    QPushButton* m_selectedButton = nullptr;
    QString m_account;
    Currentorderviewb* m_orderTab = nullptr;
    PositionViewA* m_positionTab = nullptr;
    TransOrderWidget* m_fillTab = nullptr;
    CCYAccountInfoWidget* m_currencyTab = nullptr;
    CHisOrderWidget* m_hisOrderTab = nullptr;
    CHisTransWidget* m_hisTransTab = nullptr;
    QPointer<CTradeDiaolog> m_tradeDialog;
    bool m_accountLock = false;
    bool m_positionsCurrent = false;
    // The dialog was showing when the view hid: it comes back with the view.
    bool m_dialogHiddenWithView = false;
    bool m_pushingSymbol = false;
};

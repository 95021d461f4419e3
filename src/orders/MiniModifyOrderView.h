#pragma once
// The "Change Order" dialog: hosts the amendment form of one order, keeps
// the symbol's current price fresh every second, and closes once the order
// gate took the change request.
#include <QVariant>

#include "CommonDialog.h"
#include "STOrderData.h"
#include "UiMarketCallbacks.h"

class CModifyInputView;
class QTimer;

class CMiniModifyOrderView : public CommonDialog, public UiTradeDataCallback
{
    Q_OBJECT
public:
    // fromOrderList: opened from the order grid (told to switch views after
    // a successful change).
    explicit CMiniModifyOrderView(int fromOrderList, QWidget* parent = nullptr);
    ~CMiniModifyOrderView() override;

    // False: the order cannot be amended and the dialog must not be shown.
    bool setOrderData(const UIShowStruct::STOrderData& order);
    void updateTradeData(QString viewId, const market_quote::TradeDataItem& item) override;
    CModifyInputView* inputView() const { return m_inputView; }
    QString viewId() const { return m_viewId; }
    void retranslate() override;

signals:
    void closeSignal();

public slots:
    void OnUpdatedata();
    void onModifyOrderSlot(QVariant request);

protected:
    void changeEvent(QEvent* event) override;

private:
    CModifyInputView* m_inputView = nullptr;
    int m_fromOrderList = 0;
    QString m_account;
    QString m_symbol;
    QString m_viewId;
    QTimer* m_timer = nullptr;
};

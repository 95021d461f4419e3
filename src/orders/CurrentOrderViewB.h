#pragma once
// Today's orders and fills of one account: the status filter bar above the
// order grid, and the bulk commands (cancel, activate, inactivate all) with
// their rights. Hosted by the current-orders view and by the trading
// workspace's account area.
#include <QJsonObject>
#include <QList>
#include <QVariant>
#include <QWidget>

#include "GridOrderRecords.h"

class CGridorderview;
class COrderFormUpWidget;

class Currentorderviewb : public QWidget
{
    Q_OBJECT
public:
    explicit Currentorderviewb(QWidget* parent = nullptr);

    void setAccount(const QString& account);
    void getViewParam(QJsonObject& json) const;
    void setViewParam(const QJsonObject& json);
    void retranslate();
    void refreshTranslation() { retranslate(); }

    CGridorderview* grid() const { return m_grid; }
    COrderFormUpWidget* filterBar() const { return m_filterBar; }

signals:
    void symbolChangedSignal(QVariant info);

public slots:
    void onHotkeyTrigger(uint kind);
    void onClicked(QString symbol);
    void onOrderFilter(QList<OrderFilterType> filterList);
    void onCancelAllSlot();
    void onValidateAllSlot();
    void onInvalidateAllSlot();

private:
    // False (and the refusal box shown) without the right.
    bool hasRight(int right, const QString& refusal);
    // Activate (true) or inactivate all, after the user's confirmation.
    void switchAll(bool activate);

    CGridorderview* m_grid = nullptr;
    COrderFormUpWidget* m_filterBar = nullptr;
};

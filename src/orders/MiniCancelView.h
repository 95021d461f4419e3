#pragma once
// The cancel dialog of one order: shows its account and number, looks the
// order up again on "OK" and hands a cancel request to the order gate.
// "Don't show it again" switches the cancel confirmation off, but only
// together with a request that was built.
#include <QVariant>
#include <QWidget>

#include "CommonDialog.h"
#include "OrderDialogSupport.h"
#include "STOrderData.h"
#include "UIOrderDataManage.h"

class CCheckBox;
class CommonLineView;
class QPushButton;
class UiMsgNotifyManage;

class CCancelInputView : public QWidget, public UiOrderDataCallback
{
    Q_OBJECT
public:
    explicit CCancelInputView(QWidget* parent = nullptr);
    ~CCancelInputView() override;

    void setMsgNotification(UiMsgNotifyManage* notifier);
    void setOrderData(const UIShowStruct::STOrderData& order);
    void refreshTranslation();
    QString viewId() const { return m_viewId; }
    QPushButton* okButton() const { return m_cancelOrderButton; }
    CCheckBox* settingBox() const { return m_checkBoxSetting; }

    void onOrderDataByCache(const QString& viewId, int type, const UIShowStruct::STOrderData& order) override;
    void onOrderListByCache(const QString& viewId, int type, const QList<UIShowStruct::STOrderData>& orders) override;
    void onOrderDataByCacheEmpty(const QString& viewId, int type) override;

signals:
    void cancelOrderSignal(QVariant request);
    void confirmSettingChanged();

public slots:
    void on_m_cancelOrderButton_clicked();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void handleCachedOrder(const QList<UIShowStruct::STOrderData>& found);

    CommonLineView* m_widgetOrderAccount = nullptr;
    CommonLineView* m_widgetOrderNo = nullptr;
    CCheckBox* m_checkBoxSetting = nullptr;
    QPushButton* m_cancelOrderButton = nullptr;
    UiMsgNotifyManage* m_notifier = nullptr;
    QString m_viewId;
    // "OK" waits for the one answer of its question.
    orderdialogs::CacheQuestions m_questions;
};

class CMiniCancelView : public CommonDialog
{
    Q_OBJECT
public:
    explicit CMiniCancelView(QWidget* parent = nullptr);
    ~CMiniCancelView() override;

    void setOrderData(const UIShowStruct::STOrderData& order);
    CCancelInputView* inputView() const { return m_inputView; }
    void retranslate() override;

signals:
    void closeSignal();
    void confirmSettingChanged();

public slots:
    void onCancelOrderSlot(QVariant request);
    void onConfirmSettingChanged();

protected:
    void changeEvent(QEvent* event) override;

private:
    CCancelInputView* m_inputView = nullptr;
};

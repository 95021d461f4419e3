#pragma once
// The "Transaction Alert" page: the price and quantity limits of the order
// warnings, staged under the group "TradeLimit" of "TempSystemSet.cfg".
#include <QDoubleSpinBox>
#include <QSpinBox>
#include <QWidget>

class CCheckBox;
class CLoginDataManager;
class QEvent;
class QLabel;

// Shows two decimals with a full stop whatever the locale, so the text it
// emits reads back with QString::toDouble.
class KYDoubleSpinBox : public QDoubleSpinBox
{
public:
    explicit KYDoubleSpinBox(QWidget* parent = nullptr);

protected:
    QString textFromValue(double value) const override;
};

// 0 to 1000, plain ASCII digits without group separators.
class KYSpinBox : public QSpinBox
{
public:
    explicit KYSpinBox(QWidget* parent = nullptr);
    void setPlaceholderText(const QString& text);

protected:
    QString textFromValue(int value) const override;
};

class TradeAlertSet : public QWidget
{
    Q_OBJECT
public:
    // Shows the limits of the given store (null: the process-wide one).
    explicit TradeAlertSet(QWidget* parent = nullptr, CLoginDataManager* store = nullptr);
    ~TradeAlertSet() override;

public slots:
    void onValueChanged(const QString& text);
    void onCheckBoxStateChanged(int state);

protected:
    void changeEvent(QEvent* event) override;

private:
    void retranslateUi();
    void retranslateTips();
    void initKeyProperties();

    QLabel* lbFuturePrice = nullptr;
    CCheckBox* chBoxFuturePrice = nullptr;
    KYDoubleSpinBox* dsbFuturePrice = nullptr;
    QLabel* lbFuturePricePercent = nullptr;
    QLabel* lbOptionPrice = nullptr;
    CCheckBox* chBoxOptionPrice = nullptr;
    KYSpinBox* dsbOptionPrice = nullptr;
    QLabel* lbOptionTimes = nullptr;
    QLabel* lbQuantity = nullptr;
    CCheckBox* chBoxQuantity = nullptr;
    KYSpinBox* dsbQuantity = nullptr;
};

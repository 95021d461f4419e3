#pragma once
// The bar in a position row's operation cell: "Close", "Reverse" and the
// "T+1" box of the after-hours session. It only signals; the position table
// builds the order. Its presses go through the table's OrderPressGate, one
// for every row's bar.
#include <QString>
#include <QWidget>

#include "OrderPressGate.h"

class QPushButton;
class CCheckBox;

class COrderPositionOperWidget : public QWidget
{
    Q_OBJECT
public:
    COrderPositionOperWidget(const QString& account, const QString& symbol, QWidget* parent = nullptr);

    // The position the bar acts on.
    const QString& account() const { return m_account; }
    const QString& symbol() const { return m_symbol; }
    void setPositionQuantity(double quantity);
    void setFontPixelSize(int pixelSize);

    QPushButton* closeButton() const { return m_close; }
    QPushButton* reverseButton() const { return m_reverse; }
    CCheckBox* afhtBox() const { return m_afht; }
    // The gate the buttons press (it must outlive the bar); a bar on its
    // own uses one of its own.
    void setPressGate(OrderPressGate* gate) { m_gate = gate ? gate : &m_ownGate; }

signals:
    void operateSignal(int type, QString account, QString symbol, bool afht = false);

public slots:
    void onBtnClosePositionClicked();
    void onBtnBackHandClicked();

protected:
    void changeEvent(QEvent* event) override;

private:
    void retranslate();
    void applyProductSupport();
    // Each button of each row is an input of its own: a second click on
    // the same one within the double-click time is not another order.
    void press(int type, const QString& button);

    QString m_account;
    QString m_symbol;
    QPushButton* m_close = nullptr;
    QPushButton* m_reverse = nullptr;
    CCheckBox* m_afht = nullptr;
    OrderPressGate m_ownGate{"COrderPositionOperWidget"};
    OrderPressGate* m_gate = &m_ownGate;
};

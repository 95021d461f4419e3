#pragma once
// The pop-up from which the user picks where an order price comes from:
// typed, the last price, best bid or best ask (price sources 0 to 3, in the
// order of the four buttons). No logic of its own: the owner connects the
// buttons, places and shows it, and hides it on a choice.
#include <QWidget>

class QPushButton;

class CFollowPricePopWnd : public QWidget
{
    Q_OBJECT
public:
    explicit CFollowPricePopWnd(QWidget* parent = nullptr);
    ~CFollowPricePopWnd() override;

    // Where an owner shows it for a press at `cursor` (global): centred
    // under the cursor, 16 pixels below.
    QPoint popupPosition(const QPoint& cursor) const;

    QPushButton* m_btnPrice = nullptr;
    QPushButton* m_btnMarketPrice = nullptr;
    QPushButton* m_btnBuy1Price = nullptr;
    QPushButton* m_btnSell1Price = nullptr;

protected:
    void changeEvent(QEvent* event) override;

private:
    void retranslate();
    void fitWidth();
};

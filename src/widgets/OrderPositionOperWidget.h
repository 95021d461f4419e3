#pragma once
// The bar in a position row's operation cell: "Close", "Reverse" and the
// "T+1" box of the after-hours session. It only signals; the position table
// builds the order.
#include <QElapsedTimer>
#include <QString>
#include <QWidget>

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
    void operate(int type);
    bool isSecondClickOfADoubleClick(QElapsedTimer& lastPress);

    QString m_account;
    QString m_symbol;
    QPushButton* m_close = nullptr;
    QPushButton* m_reverse = nullptr;
    CCheckBox* m_afht = nullptr;
    // When each button last signalled: the second click of a double click
    // is the same press.
    QElapsedTimer m_lastClose;
    QElapsedTimer m_lastReverse;
};

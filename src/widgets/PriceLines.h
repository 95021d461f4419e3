#pragma once
// Price and quantity lines of order entry: a line edit with step buttons,
// the price lines stepping by the security's tick ladder (decimal or
// fraction prices) and the quantity line stepping by the board lot.
#include <QWidget>

#include "SecurityInfo.h"
#include "SpreadTable.h"

class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QEnterEvent;

// The user has the edit in hand: it holds the keyboard focus, or keeps the
// focus of its window while another window (a menu, a pop-up, another
// program) is active for a moment. What a quote refills (an empty price,
// a quantity rounded to the lot) is never written into such an edit: the
// digits typed next would join the refilled text. The lines report when
// the user leaves their edit (userLeftSignal), so the input refills then.
bool isInUserHands(const QLineEdit* edit);

class LineEditWithUpDown : public QWidget
{
    Q_OBJECT
public:
    explicit LineEditWithUpDown(QWidget* parent = nullptr);

    void setEditEnabled(bool enabled);
    QLineEdit* lineEdit() const { return m_lineEdit; }
    QPushButton* upButton() const { return m_btnUp; }
    QPushButton* downButton() const { return m_btnDown; }

signals:
    // The focus left the edit for another widget of its window, or the
    // edit went out of sight; not when only the window lost the focus.
    void userLeftSignal();

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setSelectedState(const QString& state);

    QLineEdit* m_lineEdit = nullptr;
    QPushButton* m_btnUp = nullptr;
    QPushButton* m_btnDown = nullptr;
};

// The labelled price line; SymbolTypePriceLineView adds the follow-price
// button and shares everything else.
class SymbolPriceLineView : public QWidget
{
    Q_OBJECT
public:
    explicit SymbolPriceLineView(QWidget* parent = nullptr);
    ~SymbolPriceLineView() override;

    bool setSecurityInfo(const market_quote::SecurityInfo& security, const CSpreadTable& table);
    bool setPrice(double price, double reference);
    double getPrice() const;
    QString getPriceText() const;
    bool checkPrice();
    bool setMinPrice(double price);
    bool resetPrice();
    bool clearPrice();
    virtual bool setPriceEnabled(bool enabled);
    bool isPriceEnabled() const;
    void setEditFocus();
    QLineEdit* getLineEdit() const;
    bool isInUserHands() const;
    LineEditWithUpDown* editWidget() const { return m_edit; }
    QPushButton* lockButton() const { return m_btnPriceLock; }
    bool isLocked() const { return m_locked; }
    void setLabelText(const QString& text);
    void setLabelHidden(bool hidden);
    void setLockBtnHidden(bool hidden);

    // Price and text in the line's form (fraction or decimal), C locale.
    double priceOfText(const QString& text) const;
    QString textOfPrice(double price) const;

signals:
    void priceChangedSignal();
    void signWheelChangePrice();
    void userLeftSignal();

public slots:
    void onBtnPriceUpClicked();
    void onBtnPriceDownClicked();
    void onBtnPriceLockClicked();

protected:
    struct TypedForm {};
    SymbolPriceLineView(TypedForm, QWidget* parent);
    void wheelEvent(QWheelEvent* event) override;
    virtual const char* className() const { return "SymbolPriceLineView"; }
    void connectParts();
    QHBoxLayout* buildPriceRow(const QString& priceText);
    void installValidator(bool fraction);

    QLabel* m_labelPrice = nullptr;
    LineEditWithUpDown* m_edit = nullptr;
    QPushButton* m_btnPriceLock = nullptr;
    QPushButton* m_btnFollowPrice = nullptr;
    bool m_enabled = true;
    bool m_locked = false;
    CSpreadTable m_spreadTable;
    market_quote::SecurityInfo m_security;
    bool m_securityTaken = false;
    const double m_maxPrice = 100000000.0;
    double m_referencePrice = 0.0;
    QString m_lockedText;
    int m_wheelRest = 0;
};

class SymbolTypePriceLineView : public SymbolPriceLineView
{
    Q_OBJECT
public:
    explicit SymbolTypePriceLineView(QWidget* parent = nullptr);

    bool setPriceEnabled(bool enabled) override;
    QPushButton* followPriceButton() const { return m_btnFollowPrice; }

signals:
    void signFollowPriceClicked();

protected:
    const char* className() const override { return "SymbolTypePriceLineView"; }
};

class SymbolQuantityLineView : public QWidget
{
    Q_OBJECT
public:
    explicit SymbolQuantityLineView(QWidget* parent = nullptr);
    ~SymbolQuantityLineView() override;

    int getQuantity() const;
    bool setLotSize(int lot);
    void setOddLotMode(bool on);
    bool checkQuantity(int quantity);
    bool isMultipleOfStep() const;
    bool isOddLot() const;
    bool resetQuantity();
    bool clearQuantity();
    bool toggleLock();
    void setLockBtnHidden(bool hidden);
    void setLabelText(const QString& text);
    void setLabelHidden(bool hidden);
    QLineEdit* getLineEdit() const;
    bool isInUserHands() const;
    LineEditWithUpDown* editWidget() const { return m_edit; }
    QPushButton* lockButton() const { return m_btnQuantityLock; }
    int currentStep() const { return m_step; }

signals:
    void signWheelQuantity();
    void signQuantityChanged();
    void signQuantityTextChanged(QString text);
    void userLeftSignal();

public slots:
    void onBtnQuantityUpClicked();
    void onBtnQuantityDownClicked();
    void onBtnQuantityLockClicked();
    void onLineEditQuantityDitingFinished();

protected:
    void wheelEvent(QWheelEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    int quantity() const;
    void write(qint64 n);

    QLabel* m_labelQuantity = nullptr;
    LineEditWithUpDown* m_edit = nullptr;
    QPushButton* m_btnQuantityLock = nullptr;
    int m_lotSize = 1;
    const int m_maxQuantity = 100000000;
    const int m_minQuantity = 1;
    bool m_oddLotMode = false;
    const int m_oddLotStep = 1;
    int m_step = 1;
    int m_wheelRest = 0;
};

// Whole wheel steps in an angle delta, keeping the rest for the next event:
// 120 units (one notch) per step, vertical only.
int takeWheelSteps(int& rest, QPoint angleDelta);

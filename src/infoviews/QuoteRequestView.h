#pragma once
// The quote-request dialog of the option T-quote: one option's symbol
// (fixed), the inquiry quantity and the side wanted. "Request" hands the
// request back; the T-quote decides whether it goes out.
#include <QVariant>
#include <QWidget>

#include "CommonDialog.h"
#include "QuoteDisplayRecords.h"

class QPushButton;
class QRadioButton;
class SymbolLineView;
class SymbolQuantityLineView;

class QuoteRequestView : public QWidget
{
    Q_OBJECT
public:
    explicit QuoteRequestView(QWidget* parent = nullptr);

    // A non-empty symbol is fixed; the side is preselected from the row's
    // bid and ask sizes.
    void setRequest(const QString& symbol, const OptionQuotItem& item);
    // 0 bid, 1 ask, 2 both sides for the given sizes (non-numbers count 0).
    static int presetSide(const QString& bidSize, const QString& askSize);

    SymbolLineView* symbolLine() const { return m_symbolWidget; }
    SymbolQuantityLineView* quantityLine() const { return m_qtyWidget; }
    QRadioButton* sideButton(int side) const;
    QPushButton* requestButton() const { return m_requestBtn; }

signals:
    void quoteRequestSignal(const QVariant& request);

public slots:
    void onRequestBtnClicked();

protected:
    void changeEvent(QEvent* event) override;

private:
    void retranslate();

    SymbolLineView* m_symbolWidget = nullptr;
    SymbolQuantityLineView* m_qtyWidget = nullptr;
    QRadioButton* m_buyRadioBtn = nullptr;
    QRadioButton* m_sellRadioBtn = nullptr;
    QRadioButton* m_bothSizeRadioBtn = nullptr;
    QPushButton* m_requestBtn = nullptr;
};

class MiniQuoteRequestView : public CommonDialog
{
    Q_OBJECT
public:
    explicit MiniQuoteRequestView(QWidget* parent = nullptr);

    void setRequest(const QString& symbol, const OptionQuotItem& item);
    QuoteRequestView* content() const { return m_view; }
    void retranslate() override;

signals:
    void quoteRequestSignal(const QVariant& request);

public slots:
    void onQuoteRequestSlot(const QVariant& request);

private:
    QuoteRequestView* m_view = nullptr;
};

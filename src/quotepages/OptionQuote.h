#pragma once
// The option page: hosts the option T-quote table and feeds it. It polls for
// the series list, the months of the chosen series, the underlying's quote
// and the quotes of the rows in view, on timers that run only while the page
// is shown, and passes the table's symbol choices on to the container.
#include <QJsonObject>
#include <QTimer>
#include <QVariant>
#include <QWidget>

#include "QuoteViewId.h"
#include "UiMarketCallbacks.h"

class QuotOptionViewBase;
class QVBoxLayout;
class UiMarketDataManage;

class COptionQuote : public QWidget, public UiFuturesOptionQuotCallBack
{
    Q_OBJECT
public:
    explicit COptionQuote(QWidget* parent = nullptr, UiMarketDataManage* manager = nullptr);
    ~COptionQuote() override;

    void getViewParam(QJsonObject& json) const;
    void setViewParam(const QJsonObject& json);

    // Answers of the option-chain model.
    void updateOptionSeries(const QStringList& series) override;
    void updateOptionMonth(const QString& series, const QStringList& months) override;
    void updateOptionBaseQuote(const OptionBaseQuotItem& quote) override;
    void updateOptionQuote(const QMap<int, OptionQuotRow>& rows) override;

    static QString viewId() { return QStringLiteral("OptionQuoote"); }
    // The key this page registers and asks under: viewId() unless a host
    // with several pages gives each its own. Set before the first show.
    void setDataKey(const QString& key);
    QString dataKey() const { return m_dataKey; }
    // Null when no option table creator is registered.
    QuotOptionViewBase* optionView() const { return m_optionView; }
    QString series() const { return m_series; }
    QString symbol() const { return m_symbol; }
    int strikes() const { return m_strikes; }
    bool monthsReceived() const { return m_monthsReceived; }
    const QTimer& monthTimer() const { return m_monthTimer; }
    const QTimer& baseQuoteTimer() const { return m_baseQuoteTimer; }
    const QTimer& optionQuoteTimer() const { return m_optionQuoteTimer; }

signals:
    void optionDefaultSymbolSignal(const QString& symbol);
    void displayTradeLaoutSignal(QVariant var);
    void displayQuoteSelectSignal(QVariant var, ky_quote::QuoteViewId viewID);

public slots:
    void onOptionSeriesChange(const QString& series);
    void onOptionDataChange(const QString& symbol, int strikes);
    void onOptionSelectSymbol(const QString& symbol);
    void OnUpdateOptionMonth();
    void OnUpdateOptionBaseQuot();
    void OnUpdateFuturesOptionQuot();
    void onQuoteSelectSymbol(const QString& symbol);

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void queryMonths();
    void queryQuotes();
    void startQuoteTimers(bool restart);

    QVBoxLayout* m_verticalLayout = nullptr;
    QTimer m_monthTimer;
    QTimer m_baseQuoteTimer;
    QTimer m_optionQuoteTimer;
    QString m_series;
    int m_strikes = 6;
    QString m_symbol;
    QString m_dataKey = viewId();
    bool m_monthsReceived = false;
    QuotOptionViewBase* m_optionView = nullptr;
    UiMarketDataManage* m_manager = nullptr;
};

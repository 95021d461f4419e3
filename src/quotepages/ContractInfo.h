#pragma once
// The static facts of a futures or options contract in two columns
// (caption, value): name, symbol, underlying, exchange, trading and
// delivery dates, size, currency, margin, tick, days to expiry and the
// trading periods, wrapped to the value column. Values arrive formatted in
// the quotation record; the table picks, shows, hides and wraps them.
#include <QString>
#include <QWidget>
#include <functional>

#include "BaseConfig.h"
#include "QuoteDisplayRecords.h"

class QEvent;
class QFontMetrics;
class QLabel;
class QTableWidget;
class QVBoxLayout;

class CContractInfo : public QWidget
{
    Q_OBJECT
public:
    enum Row : int {
        ContractNameRow = 0,
        SymbolRow,
        UnderlyingRow,
        ExchangeRow,
        FirstTradingDayRow,
        LastTradingDayRow,
        FirstDeliveryDayRow,
        LastDeliveryDayRow,
        FirstNoticeDayRow,
        LastNoticeDayRow,
        ContractSizeRow,
        CurrencyRow,
        InitialMarginRow,
        MaintenanceMarginRow,
        MinFluctuationRow,
        ToExpiryRow,
        TradePeriodRow,
        RowCount
    };

    explicit CContractInfo(QWidget* parent = nullptr);
    ~CContractInfo() override;

    void setContractInfo(const QuotationDisplayData& record);
    // Every value "--"; the copied record stays.
    void clearData();

    // The trading periods wrapped to the current width of the value column,
    // measured with the table's font.
    QString wrapTradePeriod(const QString& text) const;
    // The column writes a comma after every part and drops empty parts; the
    // contract dialog keeps the parts and commas as written.
    enum class WrapStyle { CommaAfterEachPart, AsWritten };
    static QString wrapTradePeriod(const QString& text, const QFontMetrics& metrics, int columnWidth,
                                   WrapStyle style = WrapStyle::CommaAfterEachPart);

    // An owner with captions of its own (another translation context) sets
    // them here; they are asked again on every language change, whichever of
    // the two widgets sees the change first.
    void setCaptionProvider(std::function<QString(int row)> provider);

    QTableWidget* table() const { return m_ContractTableWidget; }
    QLabel* titleLabel() const { return m_titlelabel; }
    QString valueText(int row) const;
    QString captionText(int row) const;

public slots:
    void on_themeChanged(BaseConfig::ThemesType themesType);

protected:
    void changeEvent(QEvent* event) override;

private:
    void setupUi();
    void retranslateUi();
    void colourCaptions();
    void setValue(int row, const QString& text);
    void fill();

    QVBoxLayout* verticalLayout = nullptr;
    QLabel* m_titlelabel = nullptr;
    QTableWidget* m_ContractTableWidget = nullptr;
    std::function<QString(int row)> m_captionProvider;
    QuotationDisplayData m_record;
    bool m_hasRecord = false;
};

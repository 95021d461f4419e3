#pragma once
// A stand-in for the quote mini view: it builds a quote panel by its mode
// letter and drives it only through QuotViewBase, in the order the mini view
// does (create and size, records and ticker rows, symbol change, language
// change, mode switch, hot-key target).
#include <QJsonObject>
#include <QList>
#include <QPointer>
#include <QTemporaryDir>
#include <QVariant>
#include <QWidget>
#include <memory>

#include "PanelsTestSupport.h"
#include "QuoteDisplayRecords.h"

class QuotViewBase;
class QVBoxLayout;

namespace panelstest {

class MiniViewDriver : public QWidget
{
    Q_OBJECT
public:
    explicit MiniViewDriver(const QString& symbol = QString());
    ~MiniViewDriver() override;

    // Builds the panel of the mode ("A", "B", "C", "F", "L"); false for any
    // other letter.
    bool init(const QString& mode);
    // init() and then shows the driver; true once it is on screen.
    bool initShown(const QString& mode);
    void feedQuotation(const QuotationDisplayData& record);
    void feedTicker(int a, int b, const QMap<int, Quotation::TradeTickerItem>& rows);
    void changeSymbol(const QString& symbol);
    void switchMode(const QString& mode);
    QWidget* hotkeyTarget() const;

    QuotViewBase* panel() const { return m_panel; }
    QWidget* panelWidget() const { return m_widget; }
    template <typename T> T* panelAs() const { return qobject_cast<T*>(m_widget.data()); }
    const QJsonObject& viewParams() const { return m_params; }
    const QList<QVariant>& clickedPrices() const { return m_prices; }
    const QuotationDisplayData& lastRecord() const { return m_record; }

public slots:
    void onPriceClicked(QVariant msg);
    void onLanguageChanged(int language);

private:
    QString m_symbol;
    QuotViewBase* m_panel = nullptr;
    QPointer<QWidget> m_widget;
    QVBoxLayout* m_layout = nullptr;
    QJsonObject m_params;
    QList<QVariant> m_prices;
    QuotationDisplayData m_record;
};

// Points the size configuration at a file of the test's own and picks a
// display size (setting 5); the process gets its previous state back.
class SizeConfigScope
{
public:
    SizeConfigScope(const QJsonObject& sizes, int displaySize);
    ~SizeConfigScope();

private:
    QTemporaryDir m_dir;
    std::unique_ptr<SettingScope> m_setting;
};

// The program's own size configuration, display size 0 unless given.
class RealSizeConfigScope
{
public:
    explicit RealSizeConfigScope(int displaySize = 0);
    ~RealSizeConfigScope();

private:
    std::unique_ptr<SettingScope> m_setting;
};

// Sample records: a Hong Kong stock with brokers, a futures contract with a
// five- or ten-level book, a United States stock with one level.
QuotationDisplayData hkStock(const QString& last = QStringLiteral("352.40"));
QuotationDisplayData future(int levels = 10, const QString& last = QStringLiteral("24018"));
QuotationDisplayData usStock(const QString& exchange = QStringLiteral("NASDAQ"), int securityType = 1);
QMap<int, Quotation::TradeTickerItem> ticks(const QString& symbol, const QList<int>& keys);

} // namespace panelstest

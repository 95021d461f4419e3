#include "ChartMarks.h"

#include <QRegularExpression>

#include <algorithm>

#include "SecurityBaseInfoManage.h"
#include "ValueFormat.h"

namespace chartmarks {

int leadingInteger(const QString& text)
{
    static const QRegularExpression number(QStringLiteral("^\\s*([+-]?\\d+)"));
    const QRegularExpressionMatch m = number.match(text);
    return m.hasMatch() ? m.captured(1).toInt() : 0;
}

double numberOf(const QString& text)
{
    QString plain = text;
    plain.remove(QLatin1Char(','));
    return plain.toDouble();
}

bool showsOrder(const UIShowStruct::STOrderData& order)
{
    if (order.filledQty > 1e-9)
        return true;
    switch (order.status) {
    case 1: case 2: case 3: case 5: case 6: return true;
    default: return false;
    }
}

QString orderPriceText(const market_quote::TradeDataItem& data, bool dataReady, double price)
{
    if (!dataReady)
        return QString();
    const market_quote::SecurityInfo& security = data.securityInfo;
    if (security.is_converted_score)
        return formatFractionPrice(price, security.price_multiplier, security.price_decimal);
    return formatThousands(price, std::min(data.spreadTable.getDecimals(1.0) + 2, 8));
}

QString chartContract(const QString& symbol)
{
    if (!symbol.contains(QLatin1String("main")))
        return symbol;
    return SecurityBaseInfoManage::instance()->getMainContract(symbol);
}

bool drawsLine(const UIShowStruct::STPositionInfo& position)
{
    const double pnl = numberOf(position.pnl);
    return leadingInteger(position.netPosition) != 0 || pnl > 1e-9 || pnl < -1e-9;
}

QString positionLabel(const UIShowStruct::STPositionInfo& position, const QString& longWord,
                      const QString& shortWord, const QString& unit)
{
    const int quantity = leadingInteger(position.netPosition);
    if (quantity > 0)
        return position.avgPrice + longWord + QString::number(quantity) + unit;
    return position.avgPrice + shortWord + QString::number(-quantity) + unit;
}

} // namespace chartmarks

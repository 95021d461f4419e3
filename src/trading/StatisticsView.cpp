#include "StatisticsView.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include "DailyTables.h"
#include "LoginDataManager.h"
#include "QuotViewBase.h"
#include "UiData.h"
#include "WidgetHelpers.h"

namespace {

int heightForType(int securityType)
{
    switch (securityType) {
    case 1:
    case 4:
    case 8:
    case 9:
        return 180;
    case 10:
        return 120;
    default:
        return 170;
    }
}

} // namespace

CStatisticsView::CStatisticsView(QWidget* parent) : CStatisticsViewBase(parent)
{
    setObjectName(QStringLiteral("CStatisticsView"));
    setAttribute(Qt::WA_StyledBackground, true);
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(8, 4, 8, 0);
    m_layout->setSpacing(2);
    auto* top = new QHBoxLayout;
    m_labelSymbol = new QLabel(this);
    m_labelSymbol->setObjectName(QStringLiteral("labelSymbol"));
    m_labelName = new QLabel(this);
    m_labelName->setObjectName(QStringLiteral("labelName"));
    m_starBtn = new QPushButton(this);
    m_starBtn->setObjectName(QStringLiteral("btnStar"));
    m_starBtn->setFixedSize(16, 16);
    m_starBtn->setFocusPolicy(Qt::NoFocus);
    m_detailBtn = new QPushButton(this);
    m_detailBtn->setObjectName(QStringLiteral("btnContractDetails"));
    m_detailBtn->setFixedSize(16, 16);
    m_detailBtn->setFocusPolicy(Qt::NoFocus);
    top->addWidget(m_labelSymbol);
    top->addWidget(m_labelName, 1);
    top->addWidget(m_starBtn);
    top->addWidget(m_detailBtn);
    m_layout->addLayout(top);
    auto* price = new QHBoxLayout;
    m_labelNowPrice = new QLabel(this);
    m_labelNowPrice->setObjectName(QStringLiteral("labelNowPrice"));
    m_arrowLabel = new QLabel(this);
    m_arrowLabel->setObjectName(QStringLiteral("arrowLabel"));
    m_arrowLabel->setFixedSize(12, 16);
    m_labelChange = new QLabel(this);
    m_labelChange->setObjectName(QStringLiteral("labelChange"));
    m_labelChangeRate = new QLabel(this);
    m_labelChangeRate->setObjectName(QStringLiteral("labelChangeRate"));
    price->addWidget(m_labelNowPrice);
    price->addWidget(m_arrowLabel);
    price->addWidget(m_labelChange);
    price->addWidget(m_labelChangeRate);
    price->addStretch(1);
    m_layout->addLayout(price);
    // Server texts show as typed.
    for (QLabel* label : {m_labelSymbol, m_labelName, m_labelNowPrice, m_labelChange, m_labelChangeRate})
        label->setTextFormat(Qt::PlainText);
    showDailyTable(2);
    clearData();
    m_calls.clear();
}

CStatisticsView::~CStatisticsView() = default;

void CStatisticsView::registerCreator()
{
    setStatisticsViewCreator([](QWidget* parent) -> CStatisticsViewBase* { return new CStatisticsView(parent); });
}

void CStatisticsView::showDailyTable(int securityType)
{
    const int type = securityType == 1 || securityType == 4 || securityType == 8 || securityType == 9 ||
                             securityType == 10
                         ? securityType
                         : 2;
    if (type == m_dailyType)
        return;
    delete m_dailyTable;
    m_dailyTable = createDailyTableForType(type, this, 0);
    m_dailyTable->setFocusPolicy(Qt::NoFocus);
    m_layout->addWidget(m_dailyTable);
    m_dailyType = type;
    setFixedHeight(heightForType(securityType));
}

void CStatisticsView::setSymbol(const QString& symbol)
{
    m_calls << QStringLiteral("setSymbol ") + symbol;
    m_starBtn->setProperty("SelectedWidget", CLoginDataManager::instance()->isCustomizeSymbol(symbol)
                                                 ? QStringLiteral("true")
                                                 : QStringLiteral("false"));
    repolishWidget(m_starBtn);
}

void CStatisticsView::setSheet(QLabel* label, const QColor& colour)
{
    const QString sheet = colour.isValid() ? priceColorStyleSheet(colour) : QString();
    // A new sheet re-resolves the widget's whole style: only when it changes.
    if (!m_restyleEveryRecord && label->styleSheet() == sheet)
        return;
    label->setStyleSheet(sheet);
    ++m_sheets;
}

void CStatisticsView::setArrow(const QString& direction)
{
    const QString colour = quoteColorProperty();
    m_arrowLabel->setProperty("price", direction);
    m_arrowLabel->setProperty("quotecolor", colour);
    if (!m_restyleEveryRecord && m_polished && m_polishedPrice == direction &&
        m_polishedColour == colour)
        return;
    repolishWidget(m_arrowLabel);
    m_polished = true;
    m_polishedPrice = direction;
    m_polishedColour = colour;
    ++m_polishes;
}

void CStatisticsView::updateQuotation(const QuotationDisplayData& record)
{
    m_calls << QStringLiteral("updateQuotation ") + record.symbol;
    if (record.symbol == QLatin1String("--")) {
        if (m_dailyTable)
            m_dailyTable->clearData();
        return;
    }
    m_labelSymbol->setText(record.symbol);
    m_labelName->setText(record.name);
    m_labelNowPrice->setText(record.lastPrice);
    m_labelChange->setText(record.change);
    m_labelChangeRate->setText(record.changeRate);
    for (QLabel* label : {m_labelNowPrice, m_labelChange, m_labelChangeRate})
        setSheet(label, record.lastColor);
    setArrow(record.lastTrend);
    m_arrowLabel->show();
    if (record.securityType != 0)
        showDailyTable(record.securityType);
    m_dailyTable->setData(record.fieldMap);
}

void CStatisticsView::clearData()
{
    m_calls << QStringLiteral("clearData");
    for (QLabel* label : {m_labelSymbol, m_labelName, m_labelNowPrice, m_labelChange, m_labelChangeRate})
        label->clear();
    m_arrowLabel->hide();
    if (m_dailyTable)
        m_dailyTable->clearData();
    setFixedHeight(170);
}

void CStatisticsView::setDetailBtnVisible(bool visible)
{
    m_calls << QStringLiteral("setDetailBtnVisible %1").arg(visible ? 1 : 0);
    m_detailBtn->setVisible(visible);
}

void CStatisticsView::closeContractDialog()
{
    m_calls << QStringLiteral("closeContractDialog");
}

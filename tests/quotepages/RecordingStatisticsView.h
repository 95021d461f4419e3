#pragma once
// A recording fake of the column's symbol header: it implements the header's
// base as the column sees it, records every call in order ("setSymbol
// HSIZ6", "updateQuotation HSIZ6", "clearData", "setDetailBtnVisible 1",
// "closeContractDialog") and shows the record's name and last price, so the
// column's tests show what the column passes and its layout keeps its shape.
#include <QHBoxLayout>
#include <QLabel>
#include <QStringList>

#include "TradeColumnHooks.h"

namespace columntest {

class RecordingStatisticsView : public CStatisticsViewBase
{
public:
    explicit RecordingStatisticsView(QWidget* parent = nullptr) : CStatisticsViewBase(parent)
    {
        setObjectName(QStringLiteral("CStatisticsView"));
        setFixedHeight(170);
        auto* layout = new QHBoxLayout(this);
        m_name = new QLabel(this);
        m_price = new QLabel(this);
        for (QLabel* label : {m_name, m_price}) {
            label->setTextFormat(Qt::PlainText);
            layout->addWidget(label, 0, Qt::AlignTop);
        }
    }

    static void registerCreator()
    {
        setStatisticsViewCreator(
            [](QWidget* parent) -> CStatisticsViewBase* { return new RecordingStatisticsView(parent); });
    }

    void setSymbol(const QString& symbol) override { m_calls << QStringLiteral("setSymbol ") + symbol; }
    void updateQuotation(const QuotationDisplayData& record) override
    {
        m_calls << QStringLiteral("updateQuotation ") + record.symbol;
        m_name->setText(record.name);
        m_price->setText(record.lastPrice);
    }
    void clearData() override
    {
        m_calls << QStringLiteral("clearData");
        m_name->clear();
        m_price->clear();
    }
    void setDetailBtnVisible(bool visible) override
    {
        m_calls << QStringLiteral("setDetailBtnVisible %1").arg(visible ? 1 : 0);
    }
    void closeContractDialog() override { m_calls << QStringLiteral("closeContractDialog"); }

    const QStringList& calls() const { return m_calls; }
    void clearCalls() { m_calls.clear(); }
    QLabel* nameLabel() const { return m_name; }

private:
    QStringList m_calls;
    QLabel* m_name = nullptr;
    QLabel* m_price = nullptr;
};

} // namespace columntest

#include "AccountDataView.h"

#include <QEvent>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QStandardItemModel>

#include "CommonTableView.h"
#include "LogThread.h"

namespace {

constexpr int kFirstColumnWidth = 70;
constexpr int kHeaderMargin = 10;
// What the table's delegate keeps beside a cell's text at its default text
// margin (6 on each side, plus the focus frame's pixel each), and the grid
// line and rounding of the text's advance.
constexpr int kCellAllowance = 16;

Qt::Alignment alignmentOf(int column)
{
    return (column == 0 ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter;
}

} // namespace

QStringList CAccountDataView::headerTexts()
{
    return {tr("Currency"),         tr("Net Asset value"), tr("Trading Limit"),   tr("P/L"),
            tr("Cash Balance"),     tr("BOD Cash Balance"), tr("Required Margin"), tr("M.Margin"),
            tr("Margin Call"),      tr("Margin Level"),    tr("Deposit Amt"),     tr("Withdraw Amt"),
            tr("Hold Amt"),         tr("Withdrawable Balance"), tr("Credit Limit")};
}

QString CAccountDataView::fieldText(const UIShowStruct::STPushAccountInfo& r, int column)
{
    switch (column) {
    case 0: return r.currency;
    case 1: return r.equity;
    case 2: return r.tradeLimit;
    case 3: return r.PNL;
    case 4: return r.cashBalance;
    case 5: return r.bodCashBalance;
    case 6: return r.requiredMargin;
    case 7: return r.maintenanceMagrin;
    case 8: return r.marginCall;
    case 9: return r.marginRatio;
    case 10: return r.depositCashAmt;
    case 11: return r.withdrawCashAmt;
    case 12: return r.holdFundAmt;
    case 13: return r.withdrawBalance;
    case 14: return r.creditLimit;
    default: return QString();
    }
}

CAccountDataView::CAccountDataView(QWidget* parent) : QWidget(parent)
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("CAccountDataView"));
    resize(804, 85);
    setMinimumHeight(80);
    setMaximumHeight(85);
    setWindowTitle(tr("Form"));
    horizontalLayout_2 = new QHBoxLayout(this);
    horizontalLayout_2->setObjectName(QStringLiteral("horizontalLayout_2"));
    horizontalLayout_2->setSpacing(0);
    horizontalLayout_2->setContentsMargins(0, 3, 0, 2);
    m_accountTableView = new CCommonTableView(this);
    m_accountTableView->setObjectName(QStringLiteral("m_accountTableView"));
    horizontalLayout_2->addWidget(m_accountTableView);
    setAttribute(Qt::WA_StyledBackground);

    m_model = new QStandardItemModel(this);
    m_model->setHorizontalHeaderLabels(headerTexts());
    m_model->insertRow(0);
    m_accountTableView->setModel(m_model);
    m_accountTableView->setWordWrap(false);
    m_accountTableView->setGridShown(false);
    m_accountTableView->setHeaderMenuEnabled(false);
    m_accountTableView->setSelectionMode(QAbstractItemView::NoSelection);
    m_accountTableView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_accountTableView->verticalHeader()->hide();
    m_accountTableView->setFocusPolicy(Qt::NoFocus);

    const QStringList headers = headerTexts();
    for (int c = 0; c < headers.size(); ++c) {
        m_minColumnWidths.append(textWidth(headers.at(c)) + kHeaderMargin);
        m_accountTableView->setColumnWidth(c, m_minColumnWidths.last());
    }
    m_accountTableView->setColumnWidth(0, kFirstColumnWidth);
    m_accountTableView->horizontalHeader()->setDefaultAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_model->horizontalHeaderItem(0)->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
}

CAccountDataView::~CAccountDataView()
{
    LOG_INFO("ui", QStringLiteral("[CAccountDataView] delete CAccountDataView"));
}

int CAccountDataView::textWidth(const QString& text) const
{
    // Measured in the font the table draws with (the user's font size is
    // the application's): a width taken in a family that is not installed
    // here would cut the figures.
    return QFontMetrics(m_accountTableView->font()).horizontalAdvance(text);
}

void CAccountDataView::updateAccountInfo(const UIShowStruct::STPushAccountInfo& record)
{
    for (int c = 0; c < m_model->columnCount(); ++c) {
        QStandardItem* item = m_model->item(0, c);
        if (!item) {
            item = new QStandardItem;
            item->setTextAlignment(alignmentOf(c));
            m_model->setItem(0, c, item);
        }
        const QString text = fieldText(record, c);
        if (c < m_minColumnWidths.size()) {
            // Widths follow the figures, a new account's and the same
            // account's as they grow (a live P/L was cut to "1,75…"); they
            // never shrink here. The delegate's text margins on both sides
            // come on top.
            const int width = textWidth(text) + kCellAllowance;
            if (width > m_minColumnWidths.at(c) && width > m_accountTableView->columnWidth(c))
                m_accountTableView->setColumnWidth(c, width);
        }
        item->setText(text);
    }
    m_account = record.account;
}

void CAccountDataView::clear()
{
    for (int c = 0; c < m_model->columnCount(); ++c) {
        if (QStandardItem* item = m_model->item(0, c))
            item->setText(QString());
    }
}

void CAccountDataView::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange) {
        const QStringList headers = headerTexts();
        m_model->setHorizontalHeaderLabels(headers);
        if (QStandardItem* first = m_model->horizontalHeaderItem(0))
            first->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        // The widths follow the new headers (English ones are far wider than
        // the Chinese, and were cut), and still hold the figures shown.
        for (int c = 1; c < headers.size() && c < m_minColumnWidths.size(); ++c) {
            m_minColumnWidths[c] = textWidth(headers.at(c)) + kHeaderMargin;
            const QStandardItem* item = m_model->item(0, c);
            const int figure = item && !item->text().isEmpty() ? textWidth(item->text()) + kCellAllowance : 0;
            m_accountTableView->setColumnWidth(c, qMax(m_minColumnWidths.at(c), figure));
        }
        return;
    }
    QWidget::changeEvent(event);
}

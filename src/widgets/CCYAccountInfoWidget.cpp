#include "CCYAccountInfoWidget.h"

#include <QHeaderView>
#include <QVBoxLayout>

#include "CommonTableView.h"
#include "LoginRecords.h"
#include "SessionInfo.h"
#include "TableItemModels.h"
#include "UIDataManage.h"

namespace {
const int kFields[] = {17, 2, 15, 4, 9, 5, 3, 7, 8, 18, 19, 20, 21, 6, 16, 23};
const char* const kTableKey = "MultiAccount";
const char* const kViewKey = "CCYAccountInfo";
} // namespace

// ------------------------------------------------------------------ model

CCYAccountInfoModel::CCYAccountInfoModel(const QStringList& headers, QObject* parent)
    : QAbstractTableModel(parent)
    , m_headers(headers)
{
}

int CCYAccountInfoModel::fieldOfColumn(int column)
{
    return column >= 0 && column < int(std::size(kFields)) ? kFields[column] : -1;
}

void CCYAccountInfoModel::setColumnAlignment(int column, int alignment)
{
    m_alignments.insert(column, alignment);
}

void CCYAccountInfoModel::setHeaderList(const QStringList& headers)
{
    m_headers = headers;
}

void CCYAccountInfoModel::refreshRow(int row)
{
    for (int c = 0; c < m_headers.size(); ++c)
        emit dataChanged(index(row, c), index(row, c), {Qt::DisplayRole, Qt::EditRole});
}

void CCYAccountInfoModel::clear()
{
    beginResetModel();
    m_rows.clear();
    m_rowCount = 0;
    endResetModel();
}

void CCYAccountInfoModel::onUpdateAccountInfo(const UIShowStruct::STPushAccountInfo&)
{
}

void CCYAccountInfoModel::onUpdateCCYAccountInfo(const QList<UIShowStruct::STPushAccountInfo>& infos)
{
    const bool resized = infos.size() != m_rowCount;
    if (resized)
        beginResetModel();
    m_rows = infos;
    if (resized) {
        m_rowCount = int(m_rows.size());
        endResetModel();
    }
    for (int r = 0; r < m_rows.size(); ++r)
        refreshRow(r);
}

int CCYAccountInfoModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

int CCYAccountInfoModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_headers.size());
}

QVariant CCYAccountInfoModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return QVariant();
    if (role == Qt::TextAlignmentRole)
        return m_alignments.value(index.column(), 130);
    if (role == Qt::DisplayRole) {
        if (index.row() >= m_rows.size())
            return QVariant();
        const int field = fieldOfColumn(index.column());
        return field < 0 ? QVariant() : QVariant(m_rows.at(index.row()).fieldText(field));
    }
    return QVariant();
}

QVariant CCYAccountInfoModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    return fixedColumnHeaderData(m_headers, m_alignments, section, orientation, role);
}

// ----------------------------------------------------------------- widget

CCYAccountInfoWidget::CCYAccountInfoWidget(QWidget* parent)
    : QWidget(parent)
    , m_subscription(
          [this](const QString& account) {
              if (CUIAccountDataManage* m = manager())
                  m->subscribeCCYAccountInfo(account, m_model);
          },
          [this](const QString& account) {
              if (CUIAccountDataManage* m = manager())
                  m->unsubscribeCCYAccountInfo(account, m_model);
          })
{
    setObjectName(QStringLiteral("CCYAccountInfoWidget"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 9);
    m_table = new CCommonTableView(this);
    m_table->setObjectName(QStringLiteral("CCYAccountInfoTable"));
    layout->addWidget(m_table);
    m_model = new CCYAccountInfoModel(headerTexts(false), this);
    m_model->setColumnAlignment(0, 129);
    m_table->setModel(m_model);
    m_table->setTableKey(QString::fromLatin1(kTableKey));
}

CCYAccountInfoWidget::~CCYAccountInfoWidget()
{
    unsubscribe();
}

void CCYAccountInfoWidget::setAccountDataManage(CUIAccountDataManage* manager)
{
    unsubscribe();
    m_manager = manager;
    subscribeIfDue();
}

CUIAccountDataManage* CCYAccountInfoWidget::manager() const
{
    return m_manager ? m_manager : CUIDataManage::instance()->getUIAccountDataManage();
}

QStringList CCYAccountInfoWidget::headerTexts(bool afterLanguageChange) const
{
    return {tr("Currency"),
            tr("BOD Trade Limit"),
            afterLanguageChange ? tr("Net Asset") : tr("Net Asset Value"),
            tr("Trade Limit"),
            tr("P/L"),
            tr("Cash Balance"),
            tr("BOD Cash Balance"),
            tr("Required Margin"),
            tr("M.Margin"),
            tr("Exchange rate(/HKD)"),
            tr("Deposit Amt"),
            tr("Withdraw Amt"),
            tr("Hold Amt"),
            tr("Withdrawable Balance"),
            tr("Credit Limit"),
            tr("Update Timer")};
}

// One subscription at a time, to the account remembered here: it is taken
// only while shown, with an account and a login, and given back exactly.
void CCYAccountInfoWidget::subscribeIfDue()
{
    if (m_subscription.holds() || m_account.isEmpty() || !isVisible())
        return;
    STLoginInfo login;
    if (!CSessionInfo::instance()->getLoginInfo(login))
        return;
    if (!manager())
        return;
    m_subscription.follow(m_account);
}

void CCYAccountInfoWidget::unsubscribe()
{
    m_subscription.drop();
}

void CCYAccountInfoWidget::setAccount(const QString& account)
{
    if (account == m_account)
        return;
    unsubscribe();
    m_account = account;
    m_model->clear();
    subscribeIfDue();
}

void CCYAccountInfoWidget::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    subscribeIfDue();
}

void CCYAccountInfoWidget::hideEvent(QHideEvent* event)
{
    unsubscribe();
    QWidget::hideEvent(event);
}

void CCYAccountInfoWidget::getViewParam(QJsonObject& params) const
{
    m_table->saveHeaderState(params, QString::fromLatin1(kViewKey));
}

void CCYAccountInfoWidget::setViewParam(const QJsonObject& params)
{
    m_table->restoreHeaderState(params, QString::fromLatin1(kViewKey));
}

void CCYAccountInfoWidget::refreshTranslation()
{
    m_model->setHeaderList(headerTexts(true));
    m_table->horizontalHeader()->viewport()->update();
}

/*
 * Runs the cancellation of one order through a small modal dialog that holds a form. Pressing OK
 * opens question 0, disables the button and asks the order cache for the order by account and
 * number. The answer arrives in a callback under the form's view id and becomes either a cancel
 * request or the plain int 0. Both leave through the same signal: the dialog closes on the int,
 * and on a request only if the request check accepts it. The form is registered with the order
 * manager from its constructor to its destructor.
 */
#include "MiniCancelView.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPointer>
#include <QPushButton>
#include <QSpacerItem>
#include <QStyle>
#include <QVBoxLayout>

#include "CheckBox.h"
#include "CommonLineView.h"
#include "LogThread.h"
#include "LoginRecords.h"
#include "OrderMsgAnalysisManage.h"
#include "SessionInfo.h"
#include "UiMsgNotifyManage.h"
#include "WindowId.h"

namespace {

constexpr int kTipNotice = 14;

} // namespace

CCancelInputView::CCancelInputView(QWidget* parent) : QWidget(parent), m_viewId(nextViewId())
{
    resize(224, 178);
    auto* layout = new QVBoxLayout(this);
    layout->setObjectName(QStringLiteral("verticalLayout"));
    layout->setSpacing(10);

    m_widgetOrderAccount = new CommonLineView(this);
    m_widgetOrderNo = new CommonLineView(this);
    for (CommonLineView* line : {m_widgetOrderAccount, m_widgetOrderNo}) {
        line->setFixedHeight(24);
        line->setObjectName(QStringLiteral("commonLineView"));
        // Both fields are read back later as the key of the cache query and as the order number of
        // the request, so they are for display only.
        line->setLineEditEnabled(false);
        line->setSpacerWidth(0);
        layout->addWidget(line);
    }

    auto* settingRow = new QHBoxLayout();
    settingRow->setObjectName(QStringLiteral("horizontalLayout_4"));
    settingRow->setContentsMargins(-1, -1, -1, 0);
    m_checkBoxSetting = new CCheckBox(this);
    m_checkBoxSetting->setObjectName(QStringLiteral("m_checkBoxSetting"));
    settingRow->addWidget(m_checkBoxSetting);
    settingRow->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    layout->addLayout(settingRow);

    auto* buttonRow = new QHBoxLayout();
    buttonRow->setObjectName(QStringLiteral("horizontalLayout_3"));
    buttonRow->setContentsMargins(10, 5, 10, 0);
    m_cancelOrderButton = new QPushButton(this);
    m_cancelOrderButton->setFixedSize(75, 28);
    m_cancelOrderButton->setObjectName(QStringLiteral("btnCancel"));
    m_cancelOrderButton->setCursor(Qt::PointingHandCursor);
    buttonRow->addWidget(m_cancelOrderButton);
    layout->addLayout(buttonRow);

    refreshTranslation();
    // The slot's name fits Qt's automatic naming scheme, but the button's object name is
    // btnCancel, so this explicit connection is the one that makes the button work.
    connect(m_cancelOrderButton, &QPushButton::clicked, this, &CCancelInputView::on_m_cancelOrderButton_clicked);
    if (CUIOrderDataManage* orders = orderdialogs::orders())
        orders->addOrderDataCallback(m_viewId, this);
}

CCancelInputView::~CCancelInputView()
{
    // The manager was given a plain pointer to this form, so the entry has to go before the form
    // does. The manager is fetched again because it may be null by now.
    if (CUIOrderDataManage* orders = orderdialogs::orders())
        orders->removeOrderDataCallback(m_viewId);
}

void CCancelInputView::setMsgNotification(UiMsgNotifyManage* notifier)
{
    // Null keeps the notifier set earlier. The form does not own it and tests it again before use.
    if (notifier)
        m_notifier = notifier;
}

void CCancelInputView::setOrderData(const UIShowStruct::STOrderData& order)
{
    m_widgetOrderNo->setText(order.orderNo);
    m_widgetOrderAccount->setText(order.account);
    // The property holds text, not a bool: direction 0 gives "true" and any other value gives
    // "false".
    m_cancelOrderButton->setProperty("buy", order.direction == 0 ? QStringLiteral("true") : QStringLiteral("false"));
    // Qt does not apply property selectors again when a dynamic property changes. Without this
    // pair the button would keep the look of the former side.
    m_cancelOrderButton->style()->unpolish(m_cancelOrderButton);
    m_cancelOrderButton->style()->polish(m_cancelOrderButton);
}

void CCancelInputView::refreshTranslation()
{
    setWindowTitle(tr("Form"));
    m_checkBoxSetting->setText(tr("Don't show it again"));
    m_cancelOrderButton->setText(tr("OK"));
    m_widgetOrderNo->setLabelText(tr("OrderNo"));
    m_widgetOrderAccount->setLabelText(tr("Account"));
}

void CCancelInputView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The dialog's fixed width squeezes the labels otherwise.
    orderdialogs::alignLabelColumn(this);
}

void CCancelInputView::on_m_cancelOrderButton_clicked()
{
    // One question at a time: "OK" stays disabled until its answer is in.
    if (m_questions.isOpen())
        return;
    // The manager is fetched before the question is opened. Otherwise a null manager would leave a
    // question that nobody answers and a button that stays disabled.
    CUIOrderDataManage* orders = orderdialogs::orders();
    if (!orders)
        return;
    // The question is opened and the button disabled before the query, so that an answer delivered
    // inside the call finds an open question and its re-enabling of the button is not undone
    // afterwards.
    m_questions.ask({0});
    m_cancelOrderButton->setEnabled(false);
    orders->queryOrderByCache(m_viewId, m_widgetOrderAccount->getText(), 0,
                              QVariant(m_widgetOrderNo->getText()));
}

void CCancelInputView::onOrderDataByCache(const QString& viewId, int type, const UIShowStruct::STOrderData& order)
{
    if (viewId != m_viewId)
        return;
    if (!m_questions.take(type)) {
        LOG_INFO("ui", QStringLiteral("[CCancelInputView] answer %1 for no open question dropped").arg(type));
        return;
    }
    // A record that counts as missing is turned into an empty list, the same form that
    // onOrderDataByCacheEmpty passes on, so one branch handles both kinds of miss.
    if (orderdialogs::isMissing(order))
        handleCachedOrder({});
    else
        handleCachedOrder({order});
}

// This form asks for single records only, so list answers are ignored.
void CCancelInputView::onOrderListByCache(const QString&, int, const QList<UIShowStruct::STOrderData>&) {}

void CCancelInputView::onOrderDataByCacheEmpty(const QString& viewId, int type)
{
    if (viewId != m_viewId)
        return;
    if (!m_questions.take(type)) {
        LOG_INFO("ui", QStringLiteral("[CCancelInputView] empty answer %1 for no open question dropped").arg(type));
        return;
    }
    handleCachedOrder({});
}

void CCancelInputView::handleCachedOrder(const QList<UIShowStruct::STOrderData>& found)
{
    // The session is asked first because the request needs its client id. Without a login the
    // dialog stays open and the button is enabled again for another try.
    STLoginInfo login;
    if (!CSessionInfo::instance()->getLoginInfo(login)) {
        if (m_notifier)
            m_notifier->notify(kTipNotice, tr("Failed to obtain user information"), QVariant());
        m_cancelOrderButton->setEnabled(true);
        return;
    }
    const QString orderNo = m_widgetOrderNo->getText();
    QString message;
    // An empty message means the order may be cancelled. The empty list is tested first, which
    // keeps first() from being called on it.
    if (found.isEmpty())
        message = tr("Failed to find this order(%1) info.").arg(orderNo);
    else if (COrderMsgAnalysisManage::instance()->getOrderOperability(found.first()).cancelDisabled)
        message = tr("This order(%1) doesn't be allowed to cancel.").arg(orderNo);

    if (!message.isEmpty()) {
        orderdialogs::runBox(1, QString(), message, this, font().pixelSize());
        // The int 0 is the close request that onCancelOrderSlot recognises by type, so the button
        // is not enabled again on this path.
        emit cancelOrderSignal(QVariant(int(0)));
        return;
    }
    STCancelOrderRequest request;
    request.runner = login.clientId;
    request.clientId = login.clientId;
    request.orderNo = orderNo;
    // The connected slots run inside the emit and may end with the form destroyed. The QPointer
    // turns null then, and no member may be touched after that.
    const QPointer<CCancelInputView> self(this);
    emit cancelOrderSignal(QVariant::fromValue(request));
    if (!self)
        return;
    // The signal gives no result back, so the setting is passed on even when the dialog's check
    // refused the request.
    if (m_checkBoxSetting->isChecked())
        emit confirmSettingChanged();
    // A request the order gate refused leaves the dialog open: OK may be
    // pressed again.
    m_cancelOrderButton->setEnabled(true);
}

CMiniCancelView::CMiniCancelView(QWidget* parent) : CommonDialog(parent)
{
    setTitle(tr("Cancel Order"));
    m_inputView = new CCancelInputView(this);
    setContentWidget(m_inputView);
    m_inputView->setMsgNotification(UiMsgNotifyManage::instance());
    // Qt deletes the dialog once it is closed, so it has to be created with new and callers must
    // not keep using their pointer.
    setAttribute(Qt::WA_DeleteOnClose);
    connect(m_inputView, &CCancelInputView::cancelOrderSignal, this, &CMiniCancelView::onCancelOrderSlot);
    connect(m_inputView, &CCancelInputView::confirmSettingChanged, this, &CMiniCancelView::onConfirmSettingChanged);
    setFixedSize(200, 200);
    setModal(true);
}

CMiniCancelView::~CMiniCancelView()
{
    // Sent during destruction: receivers may take it as notice that the dialog is gone, but must
    // not call into it.
    emit closeSignal();
}

void CMiniCancelView::setOrderData(const UIShowStruct::STOrderData& order)
{
    m_inputView->setOrderData(order);
}

void CMiniCancelView::retranslate()
{
    setTitle(tr("Cancel Order"));
    m_inputView->refreshTranslation();
}

void CMiniCancelView::changeEvent(QEvent* event)
{
    CommonDialog::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        retranslate();
}

void CMiniCancelView::onCancelOrderSlot(QVariant request)
{
    // The form's close request is a plain int; a request record is not.
    if (request.typeId() == QMetaType::Int) {
        close();
        return;
    }
    if (COrderMsgAnalysisManage::instance()->checkOrderRequest(request))
        close();
}

void CMiniCancelView::onConfirmSettingChanged()
{
    emit confirmSettingChanged();
}

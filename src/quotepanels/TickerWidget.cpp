/*
 * Builds a frame with a title row above an empty container that later receives the panel's table,
 * and manages at most one history dialog. The history button and the dialog's close signal lead to
 * the same slot, which tells them apart by the sender. The dialog gets the frame's symbol when it
 * opens and again on each change, and it is shown and hidden along with the frame.
 */
#include "TickerWidget.h"

#include "LogModule.h"
#include "LogThread.h"
#include "RightsHelpers.h"
#include "SecurityBaseInfoManage.h"
#include "SecurityInfo.h"
#include "TickDetailedDialogHook.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

CTickerWidget::CTickerWidget(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("CTickerWidget"));
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    auto* verticalLayout = new QVBoxLayout(this);
    verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    verticalLayout->setSpacing(0);
    verticalLayout->setContentsMargins(0, 1, 0, 0);
    auto* titleLayout = new QHBoxLayout;
    titleLayout->setObjectName(QStringLiteral("horizontalLayout_3"));
    titleLayout->setSpacing(0);
    titleLayout->setContentsMargins(0, 1, 0, 0);
    m_tickerLabel = new QLabel(this);
    m_tickerLabel->setFixedHeight(24);
    m_btnHistory = new QPushButton(this);
    m_btnHistory->setFixedSize(20, 20);
    // A click on the button leaves the keyboard focus where it was.
    m_btnHistory->setFocusPolicy(Qt::NoFocus);
    titleLayout->addWidget(m_tickerLabel);
    titleLayout->addWidget(m_btnHistory);
    verticalLayout->addLayout(titleLayout);
    m_tickerWidget = new QWidget(this);
    m_tickerWidget->setObjectName(QStringLiteral("m_tickerWidget"));
    m_tickerWidget->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    m_tableLayout = new QVBoxLayout(m_tickerWidget);
    m_tableLayout->setObjectName(QStringLiteral("verticalLayout_4"));
    m_tableLayout->setSpacing(0);
    m_tableLayout->setContentsMargins(0, 0, 0, 0);
    verticalLayout->addWidget(m_tickerWidget);

    // A plain QWidget subclass paints its style sheet background only with this attribute set.
    setAttribute(Qt::WA_StyledBackground);
    verticalLayout->setAlignment(Qt::AlignTop);
    m_btnHistory->setObjectName(QStringLiteral("btnHistory"));
    m_btnHistory->setCursor(Qt::PointingHandCursor);
    m_tickerLabel->setObjectName(QStringLiteral("tickerLabel"));
    retranslateUi();
    connect(m_btnHistory, &QPushButton::clicked, this, &CTickerWidget::onHistoryButtonClicked);
}

CTickerWidget::~CTickerWidget()
{
    // The dialog is a child: its close notice must not reach a half-destroyed frame.
    if (m_historyDialog) {
        disconnect(m_historyDialog.data(), nullptr, this, nullptr);
        // Deleted here rather than by QWidget's child cleanup, which runs after this class's
        // members are gone.
        delete m_historyDialog.data();
    }
}

void CTickerWidget::retranslateUi()
{
    setWindowTitle(tr("Form"));
    m_tickerLabel->setText(tr("Ticker"));
    m_btnHistory->setToolTip(tr("History Ticker"));
}

void CTickerWidget::setSymbol(const QString& symbol)
{
    // Kept even without a dialog, since a dialog opened later takes its symbol from here.
    m_symbol = symbol;
    if (m_historyDialog)
        m_historyDialog->setSymbol(symbol);
}

void CTickerWidget::setTableView(QWidget* view)
{
    // The layout reparents the view to the container, so the frame then owns it. An earlier view
    // is not removed; a second one would be placed below it.
    m_tableLayout->addWidget(view);
}

void CTickerWidget::onHistoryButtonClicked()
{
    // sender() is null on a direct call, and the first test keeps that from matching an absent
    // dialog. A close notice must end here: the steps below would call close() on a dialog already
    // being destroyed.
    if (sender() && sender() == m_historyDialog.data()) {
        m_historyDialog = nullptr;
        return;
    }
    LOG_INFO(LogModule::UI, QStringLiteral("[CTickerWidget] History Button Clicked"));
    market_quote::SecurityInfo info;
    SecurityBaseInfoManage::instance()->getSecurityInfo(m_symbol, info);
    // Checked ahead of both paths, so without the display right a click neither opens nor closes
    // the dialog.
    if (!hasQuoteDisplayRight(info))
        return;
    // With a dialog present the click acts as the closing half of the toggle.
    if (m_historyDialog) {
        m_historyDialog->close();
        return;
    }
    const TickDetailedDialogCreator creator = tickDetailedDialogCreator();
    // Calling an empty std::function would throw, so a missing registration ends the click with a
    // log entry.
    if (!creator) {
        LOG_INFO(LogModule::UI, QStringLiteral("[CTickerWidget] No history ticker dialog registered"));
        return;
    }
    m_historyDialog = creator(1, this);
    if (!m_historyDialog)
        return;
    // The symbol is set before show so that the dialog does not first appear without one.
    m_historyDialog->setSymbol(m_symbol);
    m_historyDialog->show();
    connect(m_historyDialog.data(), &CTickDetailedDialogBase::dialogCloseSignal, this,
            &CTickerWidget::onHistoryButtonClicked, Qt::UniqueConnection);
}

void CTickerWidget::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
    QWidget::changeEvent(event);
}

void CTickerWidget::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The dialog is a window of its own and does not follow the frame.
    if (m_historyDialog)
        m_historyDialog->show();
}

void CTickerWidget::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    // Hidden rather than closed, so that showEvent can bring the same dialog back.
    if (m_historyDialog)
        m_historyDialog->hide();
}

#include "MiniQuotOptionView.h"

#include <QVBoxLayout>

#include "OptionQuote.h"
#include "QuotOptionView.h"
#include "SymbolMsg.h"
#include "TitleBars.h"
#include "ViewGroups.h"

MiniQuotOptionView::MiniQuotOptionView(QWidget* parent, UiMarketDataManage* manager)
    : MiniCustomView(parent)
{
    setViewType(kViewType);
    setObjectName(QStringLiteral("MiniQuotOptionView"));
    // The page builds its table through the creator; the process entry
    // registers it, a view built without it must not come up empty.
    if (!quotOptionViewCreator())
        QuotOptionView::registerCreator();
    m_pump = new COptionQuote(this, manager);
    m_pump->setDataKey(QStringLiteral("MiniQuotOptionView%1").arg(getViewId()));
    // The trade signal (double click) has no meaning here; a click sends
    // the option (and each new month) to the link group.
    connect(m_pump, &COptionQuote::displayQuoteSelectSignal, this,
            [this](const QVariant& symbol) { onQuoteSelectSymbol(symbol); });

    auto* layout = new QVBoxLayout;
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_pump);
    m_title = new ToolTittleView(this);
    m_title->setModBtnHidden(true);
    setTitleWidget(m_title);
    connect(m_title, &ToolTittleView::groupIdChangeSignal, this, &MiniCustomView::setGroupId);
    setContentLayout(layout);
    resize(1064, 400);
    setMinimumHeight(300);
    setVResizeEnabled(true);
    setHResizeEnabled(true);
    m_title->setTitle(tr("Option Quote"));
}

MiniQuotOptionView::~MiniQuotOptionView() = default;

QuotOptionView* MiniQuotOptionView::optionView() const
{
    return qobject_cast<QuotOptionView*>(m_pump->optionView());
}

void MiniQuotOptionView::onQuoteSelectSymbol(const QVariant& symbol)
{
    if (symbol.value<SymbolMsg>().symbol.isEmpty())
        return;
    emit notifySignal(this, symbol);
}

QJsonObject MiniQuotOptionView::getViewParam()
{
    QJsonObject json = MiniCustomView::getViewParam();
    m_pump->getViewParam(json);
    return json;
}

bool MiniQuotOptionView::setViewParam(const QJsonObject& json)
{
    m_pump->setViewParam(json);
    infoviews::restoreGroupId(*this, *m_title, json);
    return MiniCustomView::setViewParam(json);
}

void MiniQuotOptionView::retranslate()
{
    m_title->setTitle(tr("Option Quote"));
    if (m_pump->optionView())
        m_pump->optionView()->retranslate();
}

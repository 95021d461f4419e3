/*
 * Hosts a tick grid as the content of a dialog and feeds it a symbol, a size and page steps.
 * setSymbol titles the dialog and starts the grid on the symbol; each resize works out how many
 * cells of the base size fit and spreads them over the space left. Hot keys arrive by the
 * application's signal, by the owner's call or by a key press here, and all three end in
 * onHotkeyTrigger.
 */
#include "TickDetailedDialog.h"

#include <QGuiApplication>
#include <QKeyEvent>

#include "LogThread.h"
#include "LoginDataManager.h"
#include "SecurityBaseInfoManage.h"
#include "SecurityNames.h"
#include "TickDetailsTable.h"
#include "UiData.h"

namespace {

// Room of the title strip and the frame above and below the grid.
constexpr int kFrameHeight = 33;
constexpr int kRowHeight = 25;
constexpr int kColumnWidth = 180;

} // namespace

CTickDetailedDialog::CTickDetailedDialog(int mode, QWidget* parent, UiMarketDataManage* manager)
    : CTickDetailedDialogBase(parent)
    , m_mode(mode)
{
    hideMaximizeButton(false);
    m_table = new CTickDetailsTableView(this, manager);
    m_table->setObjectName(QStringLiteral("tickerTableView"));
    setContentWidget(m_table);
    setMinimumSize(600, 600);
    if (mode == 0) {
        connect(UiData::instance(), &UiData::hotkeyTriggerSignal, this,
                [this](BaseConfig::HotKeyFunType hotkey) { onHotkeyTrigger(uint(hotkey)); });
    }
}

void CTickDetailedDialog::setSymbol(const QString& symbol)
{
    m_symbol = symbol;
    updateTitle();
    m_table->initSymbol(symbol);
}

void CTickDetailedDialog::updateTitle()
{
    market_quote::SecurityInfo security;
    if (!SecurityBaseInfoManage::instance()->getSecurityInfo(m_symbol, security)) {
        setTitle(m_symbol);
        return;
    }
    const QString name = getSecurityName(security, CLoginDataManager::instance()->getViewParam(3));
    setTitle(QStringLiteral("%1    %2    %3").arg(tr("History Ticker"), m_symbol, name));
}

void CTickDetailedDialog::onHotkeyTrigger(uint hotkey)
{
    // The application's signal reaches a hidden dialog too, so a page step meant for a visible one
    // must not move this grid.
    if (!isVisible())
        return;
    if (hotkey == 19)
        m_table->pageScroll(1);
    else if (hotkey == 20)
        m_table->pageScroll(-1);
}

void CTickDetailedDialog::keyPressEvent(QKeyEvent* event)
{
    CLoginDataManager* store = CLoginDataManager::instance();
    if (store->getViewParam(4) != 0) {
        // Key and modifiers add up to the table's code: Ctrl+A is 0x41 + 0x04000000 = 0x04000041.
        // The base class still gets the event, hit or not.
        const int code = event->key() + int(QGuiApplication::keyboardModifiers());
        const HotkeyCodeMap table = store->getShotcutKey();
        const auto hit = table.constFind(code);
        if (hit != table.constEnd()) {
            LOG_INFO("ui", QStringLiteral("[CTickDetailedDialog] press hotkey(%1) type(%2)").arg(code).arg(hit.value()));
            onHotkeyTrigger(uint(hit.value()));
        }
    }
    CTickDetailedDialogBase::keyPressEvent(event);
}

void CTickDetailedDialog::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const int available = height() - kFrameHeight;
    const int rows = available / kRowHeight;
    const int columns = width() / kColumnWidth;
    m_table->setGridSize(rows, columns);
    // At 600 x 600, 567 pixels of height give 22 rows and 600 of width give 3 columns, so cells of
    // 25 x 200 are asked for. A dialog too small for one cell skips this, as it would divide by
    // zero.
    if (rows > 0 && columns > 0)
        m_table->setCellSize(available / rows, width() / columns);
}

void CTickDetailedDialog::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange) {
        updateTitle();
        return;
    }
    QWidget::changeEvent(event);
}

void CTickDetailedDialog::registerCreator()
{
    setTickDetailedDialogCreator(
        [](int mode, QWidget* parent) -> CTickDetailedDialogBase* { return new CTickDetailedDialog(mode, parent); });
}

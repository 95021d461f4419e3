#include "TickDetailedDialog.h"

#include <QScrollBar>
#include <QTableView>
#include <QVBoxLayout>

CTickDetailedDialog::CTickDetailedDialog(int mode, QWidget* parent)
    : CTickDetailedDialogBase(parent)
    , m_mode(mode)
{
    setObjectName(QStringLiteral("CTickDetailedDialog"));
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint | Qt::Window);
    setAttribute(Qt::WA_DeleteOnClose);
    setMinimumSize(600, 600);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_table = new QTableView(this);
    m_table->setObjectName(QStringLiteral("tickerTableView"));
    layout->addWidget(m_table);
}

void CTickDetailedDialog::setSymbol(const QString& symbol)
{
    m_symbol = symbol;
    setWindowTitle(symbol);
}

void CTickDetailedDialog::onHotkeyTrigger(uint hotkey)
{
    if (!isVisible() || (hotkey != 19 && hotkey != 20))
        return;
    // The newest trade is on top: older trades lie further down.
    m_table->verticalScrollBar()->triggerAction(hotkey == 19 ? QAbstractSlider::SliderPageStepAdd
                                                             : QAbstractSlider::SliderPageStepSub);
}

void CTickDetailedDialog::registerCreator()
{
    setTickDetailedDialogCreator(
        [](int mode, QWidget* parent) -> CTickDetailedDialogBase* { return new CTickDetailedDialog(mode, parent); });
}

#pragma once
// The history ticker of one symbol: the tick grid in a frameless dialog,
// titled "History Ticker", the symbol and its name, fitted to the dialog's
// size, paged with hot keys 19 (older) and 20 (newer). Deleted when closed.
#include "TickDetailedDialogHook.h"

class CTickDetailsTableView;
class UiMarketDataManage;

class CTickDetailedDialog : public CTickDetailedDialogBase
{
    Q_OBJECT
public:
    // Mode 0 follows the application's hot-key signal itself; any other
    // mode (the ticker frame's 1) gets hot keys from its owner only.
    // manager: the market bridge of the grid (the process's when null).
    CTickDetailedDialog(int mode, QWidget* parent = nullptr, UiMarketDataManage* manager = nullptr);

    void setSymbol(const QString& symbol) override;
    // While shown: 19 pages the grid one page toward older trades, 20 one
    // page toward newer ones; anything else is ignored.
    void onHotkeyTrigger(uint hotkey) override;
    void updateTitle();
    QString symbol() const { return m_symbol; }
    int mode() const { return m_mode; }
    CTickDetailsTableView* table() const { return m_table; }

    // The ticker frames' creator; the process entry calls this at start.
    static void registerCreator();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    int m_mode = 0;
    QString m_symbol;
    CTickDetailsTableView* m_table = nullptr;
};

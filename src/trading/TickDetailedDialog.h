#pragma once
// The history ticker of one symbol: a frameless dialog, deleted when
// closed, with the symbol's ticks in "tickerTableView". So far only the
// frame: the tick table is filled by the history road when it lands.
#include "TickDetailedDialogHook.h"

class QTableView;


class CTickDetailedDialog : public CTickDetailedDialogBase
{
    Q_OBJECT
public:
    // Mode 0 pages the table with hot keys 19 and 20; mode 1 (the ticker
    // frame's) does not.
    CTickDetailedDialog(int mode, QWidget* parent = nullptr);

    void setSymbol(const QString& symbol) override;
    // While shown: 19 pages the tick table one page toward older trades,
    // 20 one page toward newer ones; anything else is ignored.
    void onHotkeyTrigger(uint hotkey) override;
    QString symbol() const { return m_symbol; }
    int mode() const { return m_mode; }

    // The ticker frames' creator; the process entry calls this at start.
    static void registerCreator();

private:
    int m_mode = 0;
    QString m_symbol;
    QTableView* m_table = nullptr;
};

#pragma once
// What the amend and cancel dialogs share: the bridges they ask, the box they
// report through, and the bookkeeping of their questions to the order cache.
#include <QList>
#include <QString>

#include "STOrderData.h"

class CUIAccountDataManage;
class CUIOrderDataManage;
class UiMarketDataManage;
class QWidget;

namespace orderdialogs {

// The bridges the dialogs and the order lists ask; null members take the
// process-wide ones (tests put their own behind them).
struct Bridges
{
    UiMarketDataManage* market = nullptr;
    CUIOrderDataManage* orders = nullptr;
    CUIAccountDataManage* accounts = nullptr;
};
void setBridges(const Bridges& bridges);
UiMarketDataManage* market();
CUIOrderDataManage* orders();
CUIAccountDataManage* accounts();

// Runs a CommonMessageBox of the kind (1: OK only) modally with the given
// font pixel size (none when 0). A held Enter or Space that opened the box
// does not answer it. Returns exec()'s result.
int runBox(int kind, const QString& title, const QString& text, QWidget* parent, int pixelSize);

// One label column: every QLabel under the form as wide as the widest
// visible one's text (in the form's font) plus 2 pixels.
void alignLabelColumn(QWidget* form);

// The order cache reports an order it cannot find as an empty record: one
// without an order number counts as no order.
bool isMissing(const UIShowStruct::STOrderData& order);

// The questions of one attempt to the order cache, answered in the order
// asked. An answer that matches no open question (a late one, or one that
// arrives after the attempt was decided) is not taken.
class CacheQuestions
{
public:
    void ask(const QList<int>& types) { m_open = types; }
    bool isOpen() const { return !m_open.isEmpty(); }
    // True when the next awaited answer is of this type; it is then taken.
    bool take(int type)
    {
        if (m_open.isEmpty() || m_open.first() != type)
            return false;
        m_open.removeFirst();
        return true;
    }
    // The attempt is decided: later answers are dropped.
    void close() { m_open.clear(); }

private:
    QList<int> m_open;
};

} // namespace orderdialogs

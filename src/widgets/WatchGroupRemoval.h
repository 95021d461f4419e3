#pragma once
// The removal question of a watch-list button's "remove" pop-up, shared by
// the symbol title bars and the quote column's header: ask, then take the
// symbol out of every group when the default group (id 0) is among the
// ticked ones, else out of each ticked group in turn.
#include <QList>
#include <QString>

class CDialogRunner;
class QWidget;

struct WatchRemovalTexts
{
    QString title;
    QString withDefaultGroup; // the question when id 0 is ticked
    QString otherGroups;      // the question otherwise
};

// Nothing for an empty list or an answer other than OK; true when the store
// was asked to remove. boxType and parent are the question box's. The symbol
// is taken by value: quotes keep arriving while the question is open.
bool removeWatchSymbolAfterQuestion(CDialogRunner& runner, QString symbol, const QList<int>& groupIds,
                                    const WatchRemovalTexts& texts, int boxType, QWidget* parent);

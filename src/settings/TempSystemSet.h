#pragma once
// The staging file of the settings window ("TempSystemSet.cfg" in the
// per-user data folder): every page writes each edit here at once, under
// "Group/Key"; the window reads it back on OK and Apply and empties it.
// GUI thread only; one QSettings object per read or write.
#include <QString>
#include <QVariant>

namespace TempSystemSet {

// Path of the staging file (empty before the data folder is known).
QString path();

// Creates the file when missing, else sets it to owner read/write only;
// QSettings' later saves keep that mode. False when the path is unusable.
// Every write below does the same first, so a file removed meanwhile comes
// back owner-only too.
bool makePrivate();

// Writes one key ("General/AutoLoginEnable") and saves the file.
void setValue(const QString& key, const QVariant& value);

// A check box's state under key: checked writes "1", unchecked "0", a
// partial state nothing.
void setCheckState(const QString& key, int state);

// Reads one key back (an invalid QVariant when absent).
QVariant value(const QString& key);

// Removes every key.
void clear();

} // namespace TempSystemSet

#pragma once
// Files that can hold a password or a token (the settings window's staging
// file, the remembered login) are the owner's alone, whichever way they come
// to exist: created 0600 from the start, never wider for a moment.
#include <QString>

// Creates path owner read/write only when missing, else narrows it to
// that. Call it before each write through a writer (QSettings, QSaveFile)
// that would create a missing file with the default mode; those keep the
// mode of a file that exists. False when the path is empty or unusable.
bool makeOwnerOnlyFile(const QString& path);

// Creates the directory path (its parents as usual) owner read/write/search
// only when missing, else narrows it to that. For the folders of such files.
bool makeOwnerOnlyDir(const QString& path);

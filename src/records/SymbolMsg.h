#pragma once
// Link payload of a symbol handed to the views of a link group (the quote
// pages, the keyboard wizard and the workspace pass it along).
#include <QMetaType>
#include <QString>

struct SymbolMsg
{
    QString symbol;
    int reserved = 0;
};

QT_DECL_METATYPE_EXTERN_TAGGED(SymbolMsg, SymbolMsg, )

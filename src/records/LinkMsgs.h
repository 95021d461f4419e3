#pragma once
// Link payloads of account selection and of a link group's locks, beside
// SymbolMsg and SymbolPriceMsg: what linked views hand each other.
#include <QMetaType>
#include <QString>

// An account selection. Views of the order side leave `reserved` empty when
// they send one; the account is the second text.
struct AccountMsg
{
    QString reserved;
    QString account;
};

// The symbol lock of a link group.
struct SymbolLockMsg
{
    bool locked = false;
};

// The account lock of a link group.
struct AccountLockMsg
{
    bool locked = false;
};

QT_DECL_METATYPE_EXTERN_TAGGED(AccountMsg, AccountMsg, )
QT_DECL_METATYPE_EXTERN_TAGGED(SymbolLockMsg, SymbolLockMsg, )
QT_DECL_METATYPE_EXTERN_TAGGED(AccountLockMsg, AccountLockMsg, )

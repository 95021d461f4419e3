#pragma once
// Records of the login conversation between the login dialog, the login
// bridge and the gateway / customer-centre codecs. Each travels alone in a
// QVariant under its own name. STLoginInfo, STPushLoginSession and
// STRegeneratePwdRequest extend STErrResponse, so any of them can be passed
// where the outcome of a request is expected.

#include <QDateTime>
#include <QMetaType>
#include <QString>

#include <cstdint>

// The outcome of a request.
struct STErrResponse
{
    bool result = false;     // the request succeeded / the reply decoded as success
    int32_t returnCode = 0;  // the server's error code
    QString returnMsg;       // the server's error text
};

// Login request built by the login dialog.
struct STLoginReq
{
    QString account;   // client id
    QString password;  // never logged; log texts show "******"
    QString clientIP;  // left empty by the dialog
    QString appVersion;
};

// The login result.
struct STLoginInfo : STErrResponse
{
    QString clientId;
    QString sessionId;
    int32_t tokenType = 0;
    int32_t resendInterval = 0;
    QString entitlement;      // comma-separated rights, parsed by CSessionInfo
    QString expireTime;       // session time-out in seconds, decimal text
    int32_t status = 0;       // 2: the password must be changed now
    int32_t need2FA = 0;      // non-zero: a verification code must be entered
    QDateTime pwdExpiryTime;  // invalid until a reply fills it
    QString accountList;      // customer-centre reply only
    QString isDormancy;       // customer-centre reply only
};

// The server's login-session push.
struct STPushLoginSession : STErrResponse
{
    QString sessionID;
    QString loginID;
    int32_t userType = 0;
    int32_t index = 0;
    // 1 valid; 0 and -1 timed out; 2 logged in on another device; -2 forced
    // offline; any other value counts as timed out.
    int32_t status = 1;
    QString loginTime;
    QString tokenTime;
    QString accountExpireDate;
    QString clientIP;
    QString appID;
    QString appVersion;
    QString deviceName;
    QString entitlementList;
    int32_t sessionDuration = 0;
    QString brokerID;
    QString omsInstanceID;
};

// Reset-password request built by the login dialog.
struct STRegeneratePwdRequest : STErrResponse
{
    QString account;
    QString device;         // the dialog puts "internet" here
    int32_t checkType = 1;  // 1 e-mail address, 2 phone number
    QString checkMsg;
};

QT_DECL_METATYPE_EXTERN_TAGGED(STErrResponse, STErrResponse, )
QT_DECL_METATYPE_EXTERN_TAGGED(STLoginReq, STLoginReq, )
QT_DECL_METATYPE_EXTERN_TAGGED(STLoginInfo, STLoginInfo, )
QT_DECL_METATYPE_EXTERN_TAGGED(STPushLoginSession, STPushLoginSession, )
QT_DECL_METATYPE_EXTERN_TAGGED(STRegeneratePwdRequest, STRegeneratePwdRequest, )

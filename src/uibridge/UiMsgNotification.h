#pragma once
// What views see of the notification manager: ask or tell with a numeric
// notice type; the answer says whether the action may go ahead.
#include <QObject>
#include <QString>
#include <QVariant>

namespace KyMsgNotification {

class IUiMsgNotification : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
    virtual bool notify(int type, const QString& text, const QVariant& data) = 0;
};

} // namespace KyMsgNotification

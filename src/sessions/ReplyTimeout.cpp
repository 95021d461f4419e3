/*
 * Passes a reply on from two triggers, its end and a one-shot timer, through a gate that opens
 * once.
 */
#include "ReplyTimeout.h"

#include <QNetworkReply>
#include <QTimer>

#include "LogThread.h"

QReplyTimeout::QReplyTimeout(QNetworkReply* reply, int timeoutMs)
    : QObject(reply)
{
    if (reply && reply->isRunning())
        QTimer::singleShot(timeoutMs, this, &QReplyTimeout::onTimeout);
}

QReplyTimeout::~QReplyTimeout()
{
    LOG_DEBUG(LogModule::SESSION,
              QStringLiteral("delete replyTimeOut(%1)").arg(reinterpret_cast<quintptr>(this), 0, 16));
}

void QReplyTimeout::handOver()
{
    if (m_handedOver)
        return;
    // Set before the signal, so a slot that leads back here during the emit cannot send it twice.
    m_handedOver = true;
    emit finished(qobject_cast<QNetworkReply*>(parent()));
}

void QReplyTimeout::finishedSlot()
{
    handOver();
}

void QReplyTimeout::onTimeout()
{
    auto* reply = qobject_cast<QNetworkReply*>(parent());
    if (reply && reply->isRunning())
        handOver();
}

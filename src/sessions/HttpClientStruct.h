#pragma once
// The notices (to-do items) that the broker publishes for the terminal, as
// the notice poller hands them to the status bar.

#include <QList>
#include <QMetaType>
#include <QString>

namespace HttpClient {

struct STTodoNotice
{
    QString planCode;   // identifier of the notice
    QString cnTitle;    // titles: white space simplified
    QString tcTitle;
    QString enTitle;
    QString cnContent;  // contents: as received
    QString tcContent;
    QString enContent;
};

using TodoNoticeList = QList<STTodoNotice>;

} // namespace HttpClient

QT_DECL_METATYPE_EXTERN_TAGGED(HttpClient::STTodoNotice, HttpClient_STTodoNotice, )
QT_DECL_METATYPE_EXTERN_TAGGED(HttpClient::TodoNoticeList, HttpClient_TodoNoticeList, )

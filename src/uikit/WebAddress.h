#pragma once
// Addresses from the server configuration reach a browser only as web pages:
// http or https with a host, never a local file or a script.
#include <QString>
#include <QUrl>

// The address read in tolerant mode; true for an http or https page.
bool isWebPageAddress(const QUrl& url);

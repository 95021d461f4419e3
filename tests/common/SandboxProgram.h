#pragma once
// The program's files for a start against sandbox_server: a program
// directory (the shipped conf files, the style sheets, the chart pages and a
// server configuration enciphered for the sandbox's port offset) and an
// isolated home, so a test's start touches none of the user's files.
#include <QByteArray>
#include <QHash>
#include <QString>

class QProcessEnvironment;

namespace testsupport {

// Writes the program directory `appDir` for a sandbox started with
// `--port-offset offset`: the services' ports and the web pages of the
// shipped configuration moved by the offset. False with the reason in `error`.
bool writeSandboxProgramDir(const QString& appDir, int offset, QByteArray* error = nullptr);

// The shipped server configuration (resources/conf/serverConfig.enc read
// with the key beside it), its keys as "group/key"; empty when unreadable.
QHash<QString, QString> shippedServerConfig(QString* error = nullptr);

// The keys of the configuration that name web pages: the purchase page,
// the privacy policy, the service agreement and the program guides.
bool isWebPageKey(const QString& key);

// Makes `home` with the folders a start uses (data, config, tmp and a
// run folder of the owner's only).
void makeIsolatedHome(const QString& home);

// The environment of a program started below such a home: this process's,
// with the home's folders, the offscreen platform and no server
// configuration key of the user's.
QProcessEnvironment isolatedEnvironment(const QString& home);

} // namespace testsupport

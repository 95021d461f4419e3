// The upgrade worker against the sandbox upgrade service on 127.0.0.1.
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "ApplicationUpgrade.h"
#include "TestSupport.h"
#include "UpgradePeer.h"
#include "UpgradeRules.h"

namespace {

// Runs the upgrade worker against a local HTTP peer and judges it by the requests the peer
// receives, the signals the worker emits and the files left in a temporary directory. A rig owns
// one peer, one worker and five signal spies, so its counts start at zero. A test first sets the
// peer's answers and the values behind the two callbacks, then emits a check, waits for the offer
// and emits an update or a cancel. After a cancel, a further check answered with an empty list
// marks the point where the earlier commands have been handled. The file name rules are tested by
// a direct call, without a rig.
struct UpgradeRig
{
    QTemporaryDir dir;
    // Must stay declared before peer, whose initializer reads both halves: members are built in
    // declaration order. The second half is the public key that the constructor writes to disk.
    std::pair<QByteArray, QByteArray> keys = sandbox::UpgradePeer::generateKeyPair();
    sandbox::UpgradePeer peer{keys.first, keys.second};
    // The value uncheckVersion hands to the worker. The callback reads it at the time of the call,
    // so a test can still set it after the rig is built, as long as it does so before emitting the
    // check.
    QString skipped;
    bool afterLogin = false;
    std::unique_ptr<CApplicationUpgrade> worker;
    // The spies attach in the constructor before any command is emitted, so no signal that answers
    // a command can be missed.
    std::unique_ptr<QSignalSpy> info, softwareInfo, finished, progress, errors;

    // With withKey false the worker still gets a public key path, but no file exists there.
    explicit UpgradeRig(bool withKey = true)
    {
        EXPECT_TRUE(peer.start());
        UpgradeSettings s;
        s.upgradeUrl = peer.checkUrl();
        s.version = QStringLiteral("2.0.0");
        s.applicationSuffix = QStringLiteral("Terminal");
        s.packageDir = dir.filePath(QStringLiteral("UpgradePackage"));
        s.publicKeyPath = dir.filePath(QStringLiteral("upgrade_pub.pem"));
        if (withKey) {
            // The file object ends with this block, which flushes and closes the key before the
            // worker is created.
            QFile key(s.publicKeyPath);
            EXPECT_TRUE(key.open(QIODevice::WriteOnly));
            key.write(keys.second);
        }
        // Both callbacks capture this, so the worker must not outlive the rig's members; the
        // destructor resets it first for that reason.
        s.uncheckVersion = [this] { return skipped; };
        s.afterLogin = [this] { return afterLogin; };
        worker = std::make_unique<CApplicationUpgrade>(s);
        info = std::make_unique<QSignalSpy>(worker.get(), &CApplicationUpgrade::applicationUpdateInfoSignal);
        softwareInfo = std::make_unique<QSignalSpy>(worker.get(), &CApplicationUpgrade::softwareUpdateInfoSignal);
        finished = std::make_unique<QSignalSpy>(worker.get(), &CApplicationUpgrade::applicationUpdateFinishedSignal);
        progress = std::make_unique<QSignalSpy>(worker.get(), &CApplicationUpgrade::applicationUpdateProgressSignal);
        errors = std::make_unique<QSignalSpy>(worker.get(), &CApplicationUpgrade::errorSingal);
    }
    ~UpgradeRig()
    {
        // The worker goes before the peer stops, so it cannot meet a vanished service during
        // teardown, and its callbacks can no longer reach skipped and afterLogin once those are
        // destroyed.
        worker.reset();
        peer.stop();
    }

    QString packageDir() const { return dir.filePath(QStringLiteral("UpgradePackage")); }
    // Hidden files are listed too, so a leftover temporary file with a leading dot would also fail
    // the tests that expect an empty directory. A directory that was never created gives an empty
    // list as well.
    QStringList packageFiles() const { return QDir(packageDir()).entryList(QDir::Files | QDir::Hidden); }
    QStringList errorTexts() const
    {
        QStringList texts;
        for (const QList<QVariant>& e : *errors)
            texts << e.at(0).toString();
        return texts;
    }
    // Offers a package and waits until the worker holds it (state 1).
    void offer(int kind, const QString& name)
    {
        peer.setOffer(kind, QStringLiteral("2.1.0"), peer.packageUrl(name));
        emit worker->checkApplicationUpdateStatusSignal();
        ASSERT_TRUE(testsupport::waitUntil([&] { return info->size() + softwareInfo->size() == 1; }));
    }
    // Compares whole messages: "Failed to update data" does not match "Failed to update data,
    // errcode:..." and so tells a bad reply from a failed request.
    bool waitForError(const QString& text)
    {
        return testsupport::waitUntil([&] { return errorTexts().contains(text); });
    }
};

} // namespace

TEST(Upgrade, CheckRequestCarriesNamePlatformVersionAsSortedJson)
{
    UpgradeRig rig;
    emit rig.worker->checkApplicationUpdateStatusSignal();
    // Waiting first guarantees that requestsTo returns at least one entry, which front() needs.
    ASSERT_TRUE(rig.peer.http().waitForRequests(1, sandbox::UpgradePeer::checkPath()));
    const sandbox::HttpRequest request = rig.peer.http().requestsTo(sandbox::UpgradePeer::checkPath()).front();
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.header("Content-Type"), "application/json");
    // The body is compared byte for byte, so key order and the absence of spaces count. The name
    // comes from applicationSuffix and the version from the rig's settings; the platform is not a
    // setting there.
    EXPECT_EQ(request.body, R"({"name":"Terminal","platform":"PC","version":"2.0.0"})");
}

// Which check replies offer an update, at start-up and after login.
TEST(Upgrade, OfferRulesAtStartUpAndAfterLogin)
{
    // At start-up, kind 2 is offered unless its version equals the skipped one: 2.1.0 against a
    // skipped 2.1.0 is silent, against 2.0.9 it is offered. Kind 3 ignores the skipped version,
    // and kinds 1 and 0 stay silent. After login the reply is reported through
    // softwareUpdateInfoSignal even for a skipped version, with true for kinds 1 and 2 and false
    // for kind 0.
    struct Case
    {
        int upgrade;
        QString skipped;
        bool afterLogin;
        int startUpOffers;   // applicationUpdateInfoSignal
        int afterLoginInfo;  // softwareUpdateInfoSignal
        bool isUpdate;
    };
    const Case cases[] = {
        {2, QString(), false, 1, 0, false},
        {2, QStringLiteral("2.1.0"), false, 0, 0, false},
        {2, QStringLiteral("2.0.9"), false, 1, 0, false},
        {3, QStringLiteral("2.1.0"), false, 1, 0, false},
        {1, QString(), false, 0, 0, false},
        {0, QString(), false, 0, 0, false},
        {1, QString(), true, 0, 1, true},
        {2, QStringLiteral("2.1.0"), true, 0, 1, true},
        {0, QString(), true, 0, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "upgrade " << c.upgrade << " skipped " << c.skipped.toStdString()
                                        << " after login " << c.afterLogin);
        UpgradeRig rig;
        rig.skipped = c.skipped;
        rig.afterLogin = c.afterLogin;
        rig.peer.setOffer(c.upgrade, QStringLiteral("2.1.0"), rig.peer.packageUrl(QStringLiteral("p.sh")));
        emit rig.worker->checkApplicationUpdateStatusSignal();
        ASSERT_TRUE(rig.peer.http().waitForRequests(1, sandbox::UpgradePeer::checkPath()));
        // A missing signal cannot be waited for directly. The check is therefore repeated until a
        // second request reaches the peer: a check emitted while the first is pending joins it,
        // and one emitted while an offer is held is ignored, so request two proves that the first
        // reply ended without an offer.
        if (c.startUpOffers + c.afterLoginInfo == 0) {
            // Silence: a later check goes out only once the first settled in state 0.
            ASSERT_TRUE(testsupport::waitUntil([&] {
                emit rig.worker->checkApplicationUpdateStatusSignal();
                return rig.peer.http().requestCount(sandbox::UpgradePeer::checkPath()) >= 2;
            }));
        }
        // Both counts are compared in every row, so an offer announced through the wrong signal
        // fails too. In the silent rows this confirms that both are still zero.
        ASSERT_TRUE(testsupport::waitUntil(
            [&] { return rig.info->size() == c.startUpOffers && rig.softwareInfo->size() == c.afterLoginInfo; }));
        if (c.afterLoginInfo)
            EXPECT_EQ(rig.softwareInfo->at(0).at(0).toBool(), c.isUpdate);
        if (c.startUpOffers)
            EXPECT_EQ(rig.info->at(0).at(0).toJsonObject().value(QStringLiteral("upgradeVersion")).toString(),
                      QStringLiteral("2.1.0"));
    }
}

TEST(Upgrade, EmptyListAndFaultsOfTheService)
{
    {
        // No offer is set, so the peer answers with an empty list. Unlike a listed kind 0 at
        // start-up, which is silent, this is reported as false together with the reply object,
        // even before login.
        UpgradeRig rig;
        emit rig.worker->checkApplicationUpdateStatusSignal();
        ASSERT_TRUE(testsupport::waitUntil([&] { return rig.softwareInfo->size() == 1; }));
        EXPECT_FALSE(rig.softwareInfo->at(0).at(0).toBool());
        EXPECT_TRUE(rig.softwareInfo->at(0).at(1).toJsonObject().contains(QStringLiteral("data")));
        EXPECT_EQ(rig.info->size(), 0);
    }
    {
        UpgradeRig rig;
        rig.peer.setCheckAnswer(500, "oops");
        emit rig.worker->checkApplicationUpdateStatusSignal();
        // A failed request yields two errors in order: an empty text first, then the message with
        // the error code. Only the prefix is compared, since the code depends on the failure.
        ASSERT_TRUE(testsupport::waitUntil([&] { return rig.errors->size() == 2; }));
        EXPECT_EQ(rig.errorTexts().at(0), QString());
        EXPECT_TRUE(rig.errorTexts().at(1).startsWith(QStringLiteral("Failed to update data, errcode:")));
    }
    {
        UpgradeRig rig;
        // The worker already holds the check address, so its request now meets a closed port. The
        // rig's destructor calls stop() a second time.
        rig.peer.stop();  // nothing listens any more
        emit rig.worker->checkApplicationUpdateStatusSignal();
        ASSERT_TRUE(testsupport::waitUntil([&] { return rig.errors->size() == 2; }));
        EXPECT_EQ(rig.errorTexts().at(0), QString());
        EXPECT_TRUE(rig.errorTexts().at(1).startsWith(QStringLiteral("Failed to update data, errcode:")));
    }
    // Three replies with status 200 but no usable list: not JSON at all, an object without data,
    // and an array where an object is expected. The error then carries no code, and neither offer
    // signal may fire.
    for (const QByteArray& body : {QByteArray("<html>not json</html>"), QByteArray("{}"), QByteArray("[1]")}) {
        UpgradeRig rig;
        rig.peer.setCheckAnswer(200, body);
        emit rig.worker->checkApplicationUpdateStatusSignal();
        ASSERT_TRUE(rig.waitForError(QStringLiteral("Failed to update data"))) << body.constData();
        EXPECT_EQ(rig.softwareInfo->size() + rig.info->size(), 0);
    }
    {
        UpgradeRig rig;
        // An update command without a held offer has no package address to fetch and ends in an
        // error.
        emit rig.worker->applicationUpdateSignal();
        ASSERT_TRUE(rig.waitForError(QStringLiteral("No update guide")));
    }
}

TEST(Upgrade, ChecksJoinThePendingOneAndAreIgnoredWhileAnOfferIsHeld)
{
    UpgradeRig rig;
    rig.peer.http().setHandler(sandbox::UpgradePeer::checkPath(), [](const sandbox::HttpRequest&) {
        sandbox::HttpAnswer answer;
        answer.body = R"({"data":{"list":[{"upgrade":3,"upgradeVersion":"2.1.0","updatePath":"http://127.0.0.1:1/p.sh"}]}})";
        // The delay keeps the first check pending long enough for the second one to arrive and
        // join it.
        answer.delayMs = 300;
        return answer;
    });
    emit rig.worker->checkApplicationUpdateStatusSignal();
    emit rig.worker->checkApplicationUpdateStatusSignal();
    ASSERT_TRUE(testsupport::waitUntil([&] { return rig.info->size() == 1; }));
    // State 1: another check is ignored.
    emit rig.worker->checkApplicationUpdateStatusSignal();
    // No wait is needed between these commands, as they are handled in the order they are emitted:
    // the check before the cancel still finds the offer, the one after it finds state 0.
    emit rig.worker->cancelUpdateSignal();
    // After the cancel (state 0) a check goes out again.
    emit rig.worker->checkApplicationUpdateStatusSignal();
    ASSERT_TRUE(testsupport::waitUntil([&] { return rig.info->size() == 2; }));
    // Four checks were emitted but two requests arrived: the second check joined the first, and
    // the third was dropped while the offer was held.
    EXPECT_EQ(rig.peer.http().requestCount(sandbox::UpgradePeer::checkPath()), 2u);
}

TEST(Upgrade, SignedPackageIsSavedVerifiedAndExecutableOnlyByItsOwner)
{
    UpgradeRig rig;
    const QByteArray script = sandbox::UpgradePeer::markerScript(rig.dir.filePath(QStringLiteral("marker")));
    rig.peer.addPackage(QStringLiteral("setup-2.1.0.sh"), script, sandbox::UpgradePeer::Signing::Signed);
    rig.offer(3, QStringLiteral("setup-2.1.0.sh"));
    emit rig.worker->applicationUpdateSignal();
    ASSERT_TRUE(testsupport::waitUntil([&] { return rig.finished->size() == 1; }));
    const QString path = rig.finished->at(0).at(0).toString();
    // The finished signal carries the absolute path, built from the package directory and the last
    // part of the offered address.
    EXPECT_EQ(path, QDir(rig.packageDir()).absoluteFilePath(QStringLiteral("setup-2.1.0.sh")));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), script);
    // The mask keeps the user, group and other bits and drops Qt's separate owner bits (0x7000).
    // What remains must be 0x0700, so any right for group or others fails the comparison.
    EXPECT_EQ(QFile::permissions(path) & 0x0777, QFile::ReadUser | QFile::WriteUser | QFile::ExeUser);
    EXPECT_TRUE(CApplicationUpgrade::isVerifiedPackage(path));
    EXPECT_FALSE(rig.progress->isEmpty());
    // The package must be the only file left, so neither the signature nor a temporary copy may
    // stay beside it.
    EXPECT_EQ(rig.packageFiles(), QStringList{QStringLiteral("setup-2.1.0.sh")});
}

// The three causes share one error text, so a failed signature check and a missing key look the
// same to the receiver. In each case the downloaded data must be gone and no finished signal sent.
TEST(Upgrade, BadOrMissingSignatureOrKeyLeavesNoFile)
{
    struct Case
    {
        const char* what;
        sandbox::UpgradePeer::Signing signing;
        bool withKey;
    };
    const Case cases[] = {
        {"wrong key", sandbox::UpgradePeer::Signing::WrongKey, true},
        {"unsigned", sandbox::UpgradePeer::Signing::Unsigned, true},
        {"no public key", sandbox::UpgradePeer::Signing::Signed, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        UpgradeRig rig(c.withKey);
        rig.peer.addPackage(QStringLiteral("setup.sh"), QByteArray(100000, 'x'), c.signing);
        rig.offer(2, QStringLiteral("setup.sh"));
        emit rig.worker->applicationUpdateSignal();
        ASSERT_TRUE(rig.waitForError(QStringLiteral("Failed to verify update file")));
        EXPECT_TRUE(rig.packageFiles().isEmpty());
        EXPECT_EQ(rig.finished->size(), 0);
        // The path the package would have had must not count as verified after the refusal.
        EXPECT_FALSE(CApplicationUpgrade::isVerifiedPackage(rig.dir.filePath(QStringLiteral("UpgradePackage/setup.sh"))));
    }
}

TEST(Upgrade, UnsafePackageNamesSendNoRequest)
{
    // These give no usable file name: an empty last part, the parent directory, encoded slashes
    // that decode to a path, a leading dot, and an encoded space. The offer itself is still
    // announced; the refusal comes with the update command.
    const QString names[] = {QStringLiteral(""), QStringLiteral(".."), QStringLiteral("..%2F..%2Fevil.sh"),
                             QStringLiteral(".hidden"), QStringLiteral("a%20b.sh")};
    for (const QString& name : names) {
        SCOPED_TRACE(name.toStdString());
        UpgradeRig rig;
        rig.offer(3, name);
        // Drops the check request from the record, so the zero below covers requests to any path,
        // the signature's included.
        rig.peer.http().clearRequests();
        emit rig.worker->applicationUpdateSignal();
        ASSERT_TRUE(rig.waitForError(QStringLiteral("Failed to save update file")));
        EXPECT_EQ(rig.peer.http().requestCount(), 0u);
    }
    UpgradeRig rig;
    // Here the file name is fine and the scheme alone causes the refusal. The offer is set by hand
    // because offer() builds its address with packageUrl().
    rig.peer.setOffer(3, QStringLiteral("2.1.0"), QStringLiteral("ftp://127.0.0.1/setup.sh"));
    emit rig.worker->checkApplicationUpdateStatusSignal();
    ASSERT_TRUE(testsupport::waitUntil([&] { return rig.info->size() == 1; }));
    rig.peer.http().clearRequests();
    emit rig.worker->applicationUpdateSignal();
    ASSERT_TRUE(rig.waitForError(QStringLiteral("Failed to save update file")));
}

TEST(Upgrade, PackageNameRules)
{
    // The last path part is decoded before it is judged: "a%2Fb" becomes "a/b" and is refused,
    // while "a%2e" becomes "a." and passes, since a dot is refused at the start but not at the
    // end. Only http and https addresses give a name, and a bare "setup.sh" has no scheme. An
    // empty result means refused.
    const std::pair<const char*, const char*> cases[] = {
        {"http://h/p/setup-2.1.0.sh", "setup-2.1.0.sh"},
        {"https://h/p/a_b.C", "a_b.C"},
        {"http://h/p/", ""},
        {"http://h/p/..", ""},
        {"http://h/p/.hidden", ""},
        {"http://h/p/a%2Fb", ""},
        {"http://h/p/a%2e", "a."},
        {"ftp://h/p/setup.sh", ""},
        {"file:///tmp/setup.sh", ""},
        {"setup.sh", ""},
        {"http://h/p/a b", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(upgrade::packageFileName(QString::fromUtf8(c.first)), QString::fromUtf8(c.second)) << c.first;
    // The limit is 128 characters inclusive; a longer name is refused and not cut.
    EXPECT_EQ(upgrade::packageFileName(QStringLiteral("http://h/") + QString(128, QLatin1Char('a'))).size(), 128);
    EXPECT_TRUE(upgrade::packageFileName(QStringLiteral("http://h/") + QString(129, QLatin1Char('a'))).isEmpty());
}

TEST(Upgrade, CancelDuringTheDownloadLeavesNothing)
{
    UpgradeRig rig;
    rig.peer.addPackage(QStringLiteral("slow.sh"), QByteArray(1000, 'x'), sandbox::UpgradePeer::Signing::Signed, 3000);
    rig.offer(3, QStringLiteral("slow.sh"));
    emit rig.worker->applicationUpdateSignal();
    // Waits until the package has been requested, so the cancel meets a running download and not
    // just a held offer.
    ASSERT_TRUE(rig.peer.http().waitForRequests(1, QStringLiteral("/packages/slow.sh")));
    emit rig.worker->cancelUpdateSignal();
    // The next check is answered, so the cancel was handled before it.
    rig.peer.setCheckAnswer(200, R"({"data":{"list":[]}})");
    emit rig.worker->checkApplicationUpdateStatusSignal();
    // The offer was announced through the other spy, so this count goes from zero to one only with
    // the empty list's reply.
    ASSERT_TRUE(testsupport::waitUntil([&] { return rig.softwareInfo->size() == 1; }));
    EXPECT_EQ(rig.finished->size(), 0);
    EXPECT_TRUE(rig.packageFiles().isEmpty());
    // The cancelled offer is forgotten.
    emit rig.worker->applicationUpdateSignal();
    ASSERT_TRUE(rig.waitForError(QStringLiteral("No update guide")));
}

TEST(Upgrade, UnsafeRedirectsAreRefused)
{
    // Neither target is a web address. The redirect is refused with the message that has no error
    // code, and nothing is saved.
    const QByteArray locations[] = {QByteArrayLiteral("file:///etc/passwd"), QByteArrayLiteral("ftp://127.0.0.1/x.sh")};
    for (const QByteArray& location : locations) {
        SCOPED_TRACE(location.constData());
        UpgradeRig rig;
        rig.peer.addRedirect(QStringLiteral("moved.sh"), location);
        rig.offer(3, QStringLiteral("moved.sh"));
        emit rig.worker->applicationUpdateSignal();
        ASSERT_TRUE(rig.waitForError(QStringLiteral("Failed to update data")));
        EXPECT_EQ(rig.finished->size(), 0);
        EXPECT_TRUE(rig.packageFiles().isEmpty());
    }
    // A redirect to another http path on the same service is followed, for
    // the package and its signature alike; the file keeps the offered name.
    UpgradeRig rig;
    const QByteArray script = "#!/bin/sh\n";
    rig.peer.addPackage(QStringLiteral("real.sh"), script, sandbox::UpgradePeer::Signing::Signed);
    rig.peer.addRedirect(QStringLiteral("moved.sh"), rig.peer.packageUrl(QStringLiteral("real.sh")).toUtf8());
    // The signature is asked for under the offered address plus ".sig", so it needs a redirect of
    // its own.
    rig.peer.addRedirect(QStringLiteral("moved.sh.sig"), rig.peer.packageUrl(QStringLiteral("real.sh.sig")).toUtf8());
    rig.offer(3, QStringLiteral("moved.sh"));
    emit rig.worker->applicationUpdateSignal();
    ASSERT_TRUE(testsupport::waitUntil([&] { return rig.finished->size() == 1; }));
    // Qt's client sends a GET again when the redirect's connection closes
    // under it (seen about once in twenty runs on a busy machine, for both
    // redirected names): the redirected names are asked at least once, the
    // targets exactly once.
    EXPECT_GE(rig.peer.http().requestCount(QStringLiteral("/packages/moved.sh")), 1u);
    EXPECT_GE(rig.peer.http().requestCount(QStringLiteral("/packages/moved.sh.sig")), 1u);
    EXPECT_EQ(rig.peer.http().requestCount(QStringLiteral("/packages/real.sh")), 1u);
    EXPECT_EQ(rig.peer.http().requestCount(QStringLiteral("/packages/real.sh.sig")), 1u);
    EXPECT_EQ(rig.packageFiles(), QStringList{QStringLiteral("moved.sh")});
    QFile saved(rig.finished->at(0).at(0).toString());
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_EQ(saved.readAll(), script);
}

TEST(Upgrade, AnOverlongSignatureAnswerIsRefusedWhileItStreams)
{
    UpgradeRig rig;
    rig.peer.addPackage(QStringLiteral("setup.sh"), "#!/bin/sh\n", sandbox::UpgradePeer::Signing::Signed);
    // 4 MiB in 64 KiB pieces a second apart: a minute to read it whole.
    rig.peer.http().setHandler(QStringLiteral("/packages/setup.sh.sig"), [](const sandbox::HttpRequest&) {
        sandbox::HttpAnswer answer;
        // Only the signature's answer is replaced; the package is still served normally. The body
        // makes 64 pieces with a second between them, so an error that comes early shows the
        // worker gave up on size without reading to the end.
        answer.body = QByteArray(4 * 1024 * 1024, 's');
        answer.contentType = "application/octet-stream";
        answer.chunkBytes = 64 * 1024;
        answer.chunkPauseMs = 1000;
        return answer;
    });
    rig.offer(3, QStringLiteral("setup.sh"));
    emit rig.worker->applicationUpdateSignal();
    ASSERT_TRUE(rig.waitForError(QStringLiteral("Failed to verify update file")));
    EXPECT_EQ(rig.finished->size(), 0);
    EXPECT_TRUE(rig.packageFiles().isEmpty());
}

TEST(Upgrade, CancelAfterProgressStopsEverySignal)
{
    UpgradeRig rig;
    // 1 MiB in 64 KiB pieces, 100 ms apart: about 1.6 s in all.
    rig.peer.addPackage(QStringLiteral("streamed.sh"), QByteArray(1024 * 1024, 'x'),
                        sandbox::UpgradePeer::Signing::Signed, 0, 64 * 1024, 100);
    rig.offer(3, QStringLiteral("streamed.sh"));
    emit rig.worker->applicationUpdateSignal();
    // Waiting for the first progress signal puts the cancel in the middle of the stream, after
    // data has arrived.
    ASSERT_TRUE(testsupport::waitUntil([&] { return !rig.progress->isEmpty(); }));
    const qint64 total = rig.progress->last().at(1).toLongLong();
    // The second progress argument is the full size, 1048576 bytes, known while pieces are still
    // coming; the first is the amount received.
    EXPECT_EQ(total, 1024 * 1024);
    emit rig.worker->cancelUpdateSignal();
    // The answer to a later check comes after everything the cancel left.
    rig.peer.setCheckAnswer(200, R"({"data":{"list":[]}})");
    emit rig.worker->checkApplicationUpdateStatusSignal();
    ASSERT_TRUE(testsupport::waitUntil([&] { return rig.softwareInfo->size() == 1; }));
    // Taken only after the marker reply, so progress signals sent before the cancel took effect
    // are already counted. The wait that follows must run out its 600 ms without a new one.
    const int progressAtCancel = rig.progress->size();
    // Nothing more arrives while the peer would still be streaming.
    EXPECT_FALSE(testsupport::waitUntil([&] { return rig.progress->size() > progressAtCancel; }, 600));
    EXPECT_EQ(rig.finished->size(), 0);
    // Shows that the cancel really cut the download short; had all bytes arrived, the missing
    // finished signal would prove less.
    EXPECT_LT(rig.progress->last().at(0).toLongLong(), total);
    EXPECT_TRUE(rig.packageFiles().isEmpty());
}

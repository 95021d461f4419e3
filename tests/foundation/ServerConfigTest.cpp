// The enciphered server configuration end to end: the real confcrypt tool
// makes keys and enciphers an INI, BaseConfig reads it from a program
// directory, and every failure leaves the configuration invalid and empty
// with one clear log line.

#include "BaseConfig.h"
#include "LogThread.h"
#include "SessionInfo.h"
#include "TestSupport.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>

namespace {

const char kPlainIni[] = R"(; comment line
# another comment
buy_service = http://buy.example/page

[LoadBalance_server]
ip=10.1.2.3
port=9101

[CustomerCenter_server]
ip=10.1.2.4
port=9102
httpPort=9180

[KlineFile_server]
ip=10.1.2.5
port=9103

[QuertHisTick_server]
ip=10.1.2.6
port=9104

[Announcement]
url=http://notice.example/todo
version=2.3.4

[PrivacyPolicy]
simp_url=http://p.example/sc
Tradi_url=http://p.example/tc

[ServiceAgreement]
simp_url=http://a.example/sc
Tradi_url=http://a.example/tc

[ProgramDocument]
pro_url=http://d.example/pro
pro_url_tc=http://d.example/pro_tc
lite_url=http://d.example/lite
lite_url_tc=http://d.example/lite_tc

[Sftp_Server]
host=10.1.2.7
userName=uploader
password="s3cr=t;pass"
uploadPath=/up/logs
upLoadPort=2222
downLoadPort=2223

[ApplicationUpgrade]
url=http://u.example/check
)";

// The password of the INI above: it must never reach a log line.
const char kSecret[] = "s3cr=t;pass";

QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool writeFile(const QString& path, const QByteArray& data)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(data) == data.size();
}

// Runs the built tool; returns its exit code (-1 when it did not run).
int confcrypt(const QStringList& args, const QByteArray& input = QByteArray())
{
    QProcess p;
    p.start(testsupport::binaryPath("bin/confcrypt"), args);
    if (!p.waitForStarted(5000))
        return -1;
    if (!input.isEmpty())
        p.write(input);
    p.closeWriteChannel();
    if (!p.waitForFinished(30000) || p.exitStatus() != QProcess::NormalExit)
        return -1;
    return p.exitCode();
}

struct ServerConfigFixture : ::testing::Test
{
    QTemporaryDir tmp;
    QString appDir;
    QString conf;
    QString logDir;

    void SetUp() override
    {
        ASSERT_TRUE(tmp.isValid());
        appDir = tmp.filePath("app");
        conf = appDir + "/conf";
        logDir = tmp.filePath("logs");
        ASSERT_TRUE(QDir().mkpath(conf));
        CLogThread::instance()->reset();
        CLogThread::instance()->startLogThread({{3, "ui"}}, logDir);
        // Key pair and enciphered file made by the tool, the plain INI fed on
        // standard input so it never lies in the program directory.
        ASSERT_EQ(0, confcrypt({"genkey", conf + "/serverConfig_key.pem", tmp.filePath("pub.pem"), "2048"}));
        ASSERT_EQ(0, confcrypt({"encrypt", tmp.filePath("pub.pem"), "-", conf + "/serverConfig.enc"}, kPlainIni));
    }

    // The process-wide writer is left unstarted for the next test.
    void TearDown() override { CLogThread::instance()->reset(); }

    QString uiLog()
    {
        CLogThread::instance()->flush();
        QString all;
        QDirIterator it(logDir, {"ui.log"}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext())
            all += QString::fromUtf8(readFile(it.next()));
        return all;
    }
};

struct Getter
{
    const char* name;
    std::function<QString(const BaseConfig&)> get;
    const char* expected;
};

std::vector<Getter> allGetters()
{
    auto num = [](int (BaseConfig::*f)() const) {
        return [f](const BaseConfig& c) { return QString::number((c.*f)()); };
    };
    auto text = [](QString (BaseConfig::*f)() const) { return [f](const BaseConfig& c) { return (c.*f)(); }; };
    return {
        {"LoadBalanceIp", text(&BaseConfig::getLoadBalanceIp), "10.1.2.3"},
        {"LoadBalancePort", num(&BaseConfig::getLoadBalancePort), "9101"},
        {"CustomerCenterIp", text(&BaseConfig::getCustomerCenterIp), "10.1.2.4"},
        {"CustomerCenterPort", num(&BaseConfig::getCustomerCenterPort), "9102"},
        {"CustomerCenterHttpPort", num(&BaseConfig::getCustomerCenterHttpPort), "9180"},
        {"KlineFileIp", text(&BaseConfig::getKlineFileIp), "10.1.2.5"},
        {"KlineFilePort", num(&BaseConfig::getKlineFilePort), "9103"},
        {"HisTickIp", text(&BaseConfig::getHisTickIp), "10.1.2.6"},
        {"HisTickPort", num(&BaseConfig::getHisTickPort), "9104"},
        {"AnnouncementUrl", text(&BaseConfig::getAnnouncementUrl), "http://notice.example/todo"},
        {"AnnouncementVersion", text(&BaseConfig::getAnnouncementVersion), "2.3.4"},
        {"BuyServiceUrl", text(&BaseConfig::getBuyServiceUrl), "http://buy.example/page"},
        {"PrivacyPolicyUrl", text(&BaseConfig::getPrivacyPolicyUrl), "http://p.example/sc"},
        {"PrivacyPolicyUrlTc", text(&BaseConfig::getPrivacyPolicyUrlTc), "http://p.example/tc"},
        {"ServiceAgreementUrl", text(&BaseConfig::getServiceAgreementUrl), "http://a.example/sc"},
        {"ServiceAgreementUrlTc", text(&BaseConfig::getServiceAgreementUrlTc), "http://a.example/tc"},
        {"ProgramDocumentUrl", text(&BaseConfig::getProgramDocumentUrl), "http://d.example/lite"},
        {"SftpHost", text(&BaseConfig::getSftpHost), "10.1.2.7"},
        {"SftpUserName", text(&BaseConfig::getSftpUserName), "uploader"},
        {"SftpPassword", text(&BaseConfig::getSftpPassword), kSecret},
        {"SftpUploadPath", text(&BaseConfig::getSftpUploadPath), "/up/logs"},
        {"SftpUploadPort", num(&BaseConfig::getSftpUploadPort), "2222"},
        {"UpgradeUrl", text(&BaseConfig::getUpgradeUrl), "http://u.example/check"},
    };
}

void expectAllEmpty(const BaseConfig& config)
{
    EXPECT_FALSE(config.isConfigValid());
    for (const Getter& g : allGetters()) {
        const QString value = g.get(config);
        EXPECT_TRUE(value.isEmpty() || value == "0") << g.name << " = " << value.toStdString();
    }
}

} // namespace

TEST_F(ServerConfigFixture, RoundTripThroughTheToolGivesEveryValueAndLogsNone)
{
    BaseConfig config;
    config.setApplicationDir(appDir);
    ASSERT_TRUE(config.isConfigValid());
    for (const Getter& g : allGetters())
        EXPECT_EQ(g.expected, g.get(config).toStdString()) << g.name;

    const QString log = uiLog();
    EXPECT_TRUE(log.contains("[BaseConfig] Server configuration read from")) << log.toStdString();
    EXPECT_FALSE(log.contains(kSecret));
    // Deciphered in memory only: the program directory holds what it held.
    EXPECT_EQ(QStringList({"serverConfig.enc", "serverConfig_key.pem"}),
              QDir(conf).entryList(QDir::Files, QDir::Name));
}

TEST_F(ServerConfigFixture, EveryFailureLeavesTheConfigurationInvalidAndEmpty)
{
    const QByteArray good = readFile(conf + "/serverConfig.enc");
    ASSERT_TRUE(good.startsWith("TTSC1\n"));
    QByteArray flipped = good;
    // A byte in the middle of the Base64 text: still Base64, no longer authentic.
    const int middle = flipped.size() / 2;
    flipped[middle] = flipped[middle] == 'A' ? 'B' : 'A';
    ASSERT_EQ(0, confcrypt({"genkey", tmp.filePath("other_key.pem"), tmp.filePath("other_pub.pem"), "2048"}));
    const QByteArray otherKey = readFile(tmp.filePath("other_key.pem"));

    struct Case
    {
        const char* name;
        std::function<void()> damage;
        const char* reason;
    };
    const QString enc = conf + "/serverConfig.enc";
    const QString key = conf + "/serverConfig_key.pem";
    const Case cases[] = {
        {"missing file", [&] { QFile::remove(enc); }, "cannot read"},
        {"missing key", [&] { QFile::remove(key); }, "cannot read the private key"},
        {"wrong key", [&] { writeFile(key, otherKey); }, "does not open with this private key"},
        {"key not a key", [&] { writeFile(key, "-----BEGIN PRIVATE KEY-----\nxx\n"); }, "not a readable RSA key"},
        {"flipped byte", [&] { writeFile(enc, flipped); }, "corrupted text"},
        {"truncated", [&] { writeFile(enc, good.left(good.size() - 40)); }, "corrupted text"},
        {"not Base64", [&] { writeFile(enc, "TTSC1\n@@@@not*base64@@@@\n"); }, "corrupted text"},
        {"other format", [&] { writeFile(enc, QByteArray(kPlainIni)); }, "unknown header"},
        {"empty file", [&] { writeFile(enc, QByteArray()); }, "unknown header"},
    };
    const QByteArray goodKey = readFile(key);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeFile(enc, good);
        writeFile(key, goodKey);
        c.damage();
        const int before = uiLog().count("[BaseConfig] Server configuration not usable");
        BaseConfig config;
        config.setApplicationDir(appDir);
        expectAllEmpty(config);
        const QString log = uiLog();
        EXPECT_EQ(before + 1, log.count("[BaseConfig] Server configuration not usable"));
        EXPECT_TRUE(log.contains(c.reason)) << log.toStdString();
        EXPECT_FALSE(log.contains(kSecret));
    }
}

TEST_F(ServerConfigFixture, KeyLocationIsASettingOutsideTheProgram)
{
    // The deployment keeps its key elsewhere and names it in the environment.
    const QString outside = tmp.filePath("secure/deploy_key.pem");
    ASSERT_TRUE(writeFile(outside, readFile(conf + "/serverConfig_key.pem")));
    QFile::remove(conf + "/serverConfig_key.pem");
    qputenv(BaseConfig::kServerConfigKeyEnv, outside.toUtf8());
    BaseConfig config;
    config.setApplicationDir(appDir);
    qunsetenv(BaseConfig::kServerConfigKeyEnv);
    EXPECT_TRUE(config.isConfigValid());
    EXPECT_EQ("10.1.2.3", config.getLoadBalanceIp().toStdString());
}

TEST_F(ServerConfigFixture, ProgramDocumentFollowsPremiumRightAndLanguage)
{
    BaseConfig config;
    config.setApplicationDir(appDir);
    int language = 0;
    config.setViewParamProvider([&language](int id) { return id == 3 ? language : -1; });
    struct Case
    {
        bool premium;
        int language;
        const char* url;
    };
    // The right cannot be taken back within a process: plain rows first.
    const Case cases[] = {
        {false, 0, "http://d.example/lite"},
        {false, 1, "http://d.example/lite_tc"},
        {false, 2, "http://d.example/lite_tc"},
        {true, 0, "http://d.example/pro"},
        {true, 1, "http://d.example/pro_tc"},
        {true, 2, "http://d.example/pro_tc"},
    };
    for (const Case& c : cases) {
        if (c.premium) {
            STLoginInfo login;
            login.entitlement = "CORPRO.PREMIUM";
            CSessionInfo::instance()->setLoginInfo(login);
        }
        language = c.language;
        EXPECT_EQ(c.url, config.getProgramDocumentUrl().toStdString()) << c.premium << " " << c.language;
    }
}

TEST(ServerConfigShipped, DefaultFilesDecipherAndPointAtThisMachine)
{
    BaseConfig config;
    config.setApplicationDir(testsupport::sourcePath("resources"));
    ASSERT_TRUE(config.isConfigValid());
    EXPECT_EQ("127.0.0.1", config.getLoadBalanceIp().toStdString());
    EXPECT_EQ("127.0.0.1", config.getCustomerCenterIp().toStdString());
    EXPECT_EQ("127.0.0.1", config.getKlineFileIp().toStdString());
    EXPECT_EQ("127.0.0.1", config.getHisTickIp().toStdString());
    EXPECT_GT(config.getCustomerCenterPort(), 0);
    EXPECT_FALSE(config.getApplicationSuffix().isEmpty());
    EXPECT_FALSE(config.getApplicationSuffix().contains(' '));
    EXPECT_EQ("1.0.0", config.getVersion().toStdString());
}

TEST(ConfcryptTool, RefusesBadUsageAndUnreadableInput)
{
    QTemporaryDir tmp;
    EXPECT_EQ(2, confcrypt({}));
    EXPECT_EQ(2, confcrypt({"encrypt", "only-one"}));
    EXPECT_EQ(1, confcrypt({"encrypt", tmp.filePath("no.pem"), "-", tmp.filePath("out.enc")}, "a=b\n"));
    EXPECT_EQ(1, confcrypt({"genkey", tmp.filePath("k.pem"), tmp.filePath("p.pem"), "1024"}));
    EXPECT_FALSE(QFile::exists(tmp.filePath("out.enc")));
    ASSERT_EQ(0, confcrypt({"genkey", tmp.filePath("k.pem"), tmp.filePath("p.pem"), "2048"}));
    // The private key is readable by its owner only.
    EXPECT_EQ(QFile::ReadOwner | QFile::WriteOwner,
              QFile::permissions(tmp.filePath("k.pem")) & (QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup
                                                           | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther));
}

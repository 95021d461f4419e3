/*
 * Fills a page template from disk with the view id, the ports and other values, and shows it in a
 * web view tied to the published chart server. load() notes the server generation whose ports and
 * token went into the page; when a bridge is replaced or reports serving, onBridgeServing()
 * compares that with the published generation and loads again if they differ. m_loadWanted stays
 * set after a failed load so that a later bridge tries again, while m_loaded gates scripts and
 * reloads. Page messages come back through the bridge and are filtered by view id.
 */
#include "ChartPage.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineSettings>

#include "BaseConfig.h"
#include "LogThread.h"
#include "SessionManagement.h"
#include "TVCommunicate.h"
#include "UiData.h"

namespace {

QString& directoryOverride()
{
    // A static inside the function is built on first use, so the override can be set before any
    // page exists.
    static QString directory;
    return directory;
}

} // namespace

ChartPage::ChartPage(const QString& pageFile, const QString& viewId, QWidget* parent, CSessionManagement* sessions)
    : CWebEngineView(parent)
    , m_pageFile(pageFile)
    , m_viewId(viewId)
    , m_sessions(sessions ? sessions : CSessionManagement::getInstance())
{
    // A web page's profile is fixed when the page is made, so the shared profile has to be given
    // here.
    setPage(new QWebEnginePage(chartProfile(), this));
    connect(m_sessions, &CSessionManagement::chartBridgeReplaced, this, &ChartPage::onBridgeReplaced);
    attach(m_sessions->getTVCommunicate());
}

ChartPage::~ChartPage()
{
    // The page goes before the view: a page outliving its view warns.
    delete page();
}

void ChartPage::setPageDirectory(const QString& directory)
{
    directoryOverride() = directory;
}

QString ChartPage::pageDirectory()
{
    if (!directoryOverride().isEmpty())
        return directoryOverride();
    return QCoreApplication::applicationDirPath() + QStringLiteral("/tradingView");
}

QWebEngineProfile* ChartPage::chartProfile()
{
    // A profile without a storage name is off the record: nothing of a chart
    // page reaches the disk, and no other web view shares its state.
    static QWebEngineProfile* profile = [] {
        // The application object owns the profile, so the first chart page must be made after the
        // application object.
        auto* p = new QWebEngineProfile(QCoreApplication::instance());
        QWebEngineSettings* s = p->settings();
        s->setAttribute(QWebEngineSettings::LocalStorageEnabled, false);
        s->setAttribute(QWebEngineSettings::ShowScrollBars, false);
        // The page runs under a file URL; without this attribute its requests to the HTTP server
        // would be refused.
        s->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, true);
        return p;
    }();
    return profile;
}

QString ChartPage::script(const QString& function, const QJsonArray& args)
{
    // Example: function "f" with the arguments "a" and 3 gives f("a",3); as the script text.
    QStringList literals;
    for (const QJsonValue& arg : args) {
        // A one-element array serialised is "[<literal>]": JSON escapes
        // quotes, backslashes and line breaks, so the text stays one literal.
        const QByteArray wrapped = QJsonDocument(QJsonArray{arg}).toJson(QJsonDocument::Compact);
        // Cuts the two brackets off: the five bytes ["a"] become the three bytes "a" with its
        // quotes.
        literals << QString::fromUtf8(wrapped.mid(1, wrapped.size() - 2));
    }
    return function + QLatin1Char('(') + literals.join(QLatin1Char(',')) + QStringLiteral(");");
}

void ChartPage::setPlaceholder(const QString& word, const QString& value)
{
    m_placeholders.insert(word, value);
}

bool ChartPage::load()
{
    // Set before the file is opened, so that a load that fails is still tried again by
    // onBridgeServing().
    m_loadWanted = true;
    const QString path = pageDirectory() + QLatin1Char('/') + m_pageFile;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        // Also after an earlier good load: call() and reloadPage() then do nothing until a load
        // succeeds.
        m_loaded = false;
        LOG_ERROR("ui", QStringLiteral("[ChartPage] page file missing, viewId:%1, file:%2").arg(m_viewId, path));
        return false;
    }
    QString text = QString::fromUtf8(file.readAll());
    const BaseConfig::ChartServerAccess access = BaseConfig::instance()->getChartServer();
    // A copy, so the view id and ports filled in here win over equal words and the owner's values
    // stay ready for the next load. The hash has no fixed order, so no value may contain another
    // placeholder word.
    QHash<QString, QString> values = m_placeholders;
    values.insert(QStringLiteral("WINDOW_VIEW_ID"), m_viewId);
    values.insert(QStringLiteral("HTTP_PORT"), QString::number(access.httpPort));
    values.insert(QStringLiteral("WEBSOCKET_PORT"), QString::number(access.webSocketPort));
    // The words stand only in attribute values: escape for that place.
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        text.replace(it.key(), it.value().toHtmlEscaped());
    LOG_DEBUG("ui", QStringLiteral("[ChartPage] httpPortStr:%1,websocketPortStr:%2,viewid:%3")
                        .arg(access.httpPort)
                        .arg(access.webSocketPort)
                        .arg(m_viewId));
    QUrl url = QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath());
    url.setFragment(QStringLiteral("token=") + access.token);
    // Taken from the same snapshot as the ports and token, so the later comparison is about what
    // this page really carries.
    m_loadedGeneration = access.generation;
    // Means that the text was handed to the web view. setHtml() loads asynchronously, so the
    // page's own scripts may not have run yet.
    m_loaded = true;
    setHtml(text, url);
    emit htmlSet(text, url);
    return true;
}

void ChartPage::reloadPage()
{
    if (m_loaded)
        reload();
}

void ChartPage::call(const QString& function, const QJsonArray& args)
{
    if (!m_loaded)
        return;
    const QString text = script(function, args);
    page()->runJavaScript(text);
    emit scriptRun(text);
}

void ChartPage::enterEvent(QEnterEvent* event)
{
    m_pointerInside = true;
    CWebEngineView::enterEvent(event);
}

void ChartPage::leaveEvent(QEvent* event)
{
    // A leave counts after an enter, and the flag is cleared first, so one visit of the pointer
    // sends pointerLeft once.
    if (m_pointerInside) {
        m_pointerInside = false;
        call(QStringLiteral("pointerLeft"));
    }
    CWebEngineView::leaveEvent(event);
}

TVCommunicate* ChartPage::bridge() const
{
    return m_bridge.data();
}

void ChartPage::attach(IChartBridge* bridge)
{
    // A replaced bridge may live on for a while; left connected, it would still pass its messages
    // to this page.
    if (m_bridge)
        disconnect(m_bridge, nullptr, this, nullptr);
    m_bridge = qobject_cast<TVCommunicate*>(bridge);
    if (!m_bridge)
        return;
    connect(m_bridge, &TVCommunicate::viewMessageSignal, this, &ChartPage::onBridgeMessage);
    connect(m_bridge, &TVCommunicate::serving, this, &ChartPage::onBridgeServing);
    // The bridge tells every page of a theme change; one connection per
    // bridge, however many pages it serves.
    connect(UiData::instance(), &UiData::themeChangedSignal, m_bridge.data(), &TVCommunicate::onSetThemes,
            Qt::UniqueConnection);
    emit m_bridge->initRouteSignal(m_viewId);
}

bool ChartPage::bridgeServes() const
{
    // Example: with generation 5 published and a bridge of generation 4 attached this is false, as
    // it is when either port is 0.
    const BaseConfig::ChartServerAccess access = BaseConfig::instance()->getChartServer();
    return m_bridge && access.generation == m_bridge->generation() && access.httpPort != 0
        && access.webSocketPort != 0;
}

void ChartPage::onBridgeReplaced(IChartBridge* bridge)
{
    attach(bridge);
    // It may have served before this notice came round.
    if (bridgeServes())
        onBridgeServing();
}

void ChartPage::onBridgeServing()
{
    // The signal alone is not enough: the published server may by now belong to another bridge or
    // be withdrawn.
    if (!bridgeServes())
        return;
    // A bridge takes route requests only once its servers run: one sent as
    // it was attached may have come too early (a repeat is ignored).
    emit m_bridge->initRouteSignal(m_viewId);
    if (!m_loadWanted)
        return;
    // A repeated notice must not restart a page that is up to date: loaded with 7 and 7 published
    // returns here, 8 published loads again. A page whose last load failed goes on even at the
    // same generation.
    if (m_loaded && BaseConfig::instance()->getChartServer().generation == m_loadedGeneration)
        return;
    LOG_INFO("ui", QStringLiteral("[ChartPage] chart server replaced, reload page, viewId:%1").arg(m_viewId));
    if (load())
        emit bridgeFollowed();
}

void ChartPage::onBridgeMessage(const QJsonObject& message)
{
    const QJsonValue id = message.value(QStringLiteral("viewId"));
    // The id may come as a number or a text; the number 12 becomes "12" and is compared as text. A
    // missing id gives an empty text.
    const QString text = id.isDouble() ? QString::number(id.toInteger()) : id.toString();
    if (text == m_viewId)
        emit pageMessage(message);
}

QString ChartPage::languageCode()
{
    // The same setting and the same order of values as in languageName(); a language added to one
    // needs its case in the other.
    switch (BaseConfig::instance()->getViewParam(3)) {
    case 0: return QStringLiteral("zh");
    case 1: return QStringLiteral("zh_TW");
    case 2: return QStringLiteral("en");
    default: return QString();
    }
}

QString ChartPage::themeName()
{
    switch (UiData::instance()->getThemesType()) {
    case 0: return QStringLiteral("THEME_GRAY");
    case 1: return QStringLiteral("THEME_DARK_BLUE");
    case 2: return QStringLiteral("THEME_LIGHT_BLUE");
    case 3: return QStringLiteral("THEME_WHITE");
    default: return QString();
    }
}

QString ChartPage::colourName()
{
    switch (BaseConfig::instance()->getViewParam(11)) {
    case 0: return QStringLiteral("REDUP_GREENDOWN");
    case 1: return QStringLiteral("GREENUP_REDDOWN");
    default: return QString();
    }
}

QString ChartPage::languageName()
{
    switch (BaseConfig::instance()->getViewParam(3)) {
    case 0: return QStringLiteral("CHINESE_SIMPLE");
    case 1: return QStringLiteral("CHINESE_TRADITIONAL");
    case 2: return QStringLiteral("ENGLISH");
    default: return QString();
    }
}

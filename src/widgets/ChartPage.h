#pragma once
// The one loader of our chart pages (the chart view's simpleCharts.html, the
// chart-trade widget's index.html), a web view of its own:
// - the page file is read as UTF-8 and its four placeholder words (data
//   attributes of <body>) get the view id, language and ports; it is shown
//   with setHtml under the page file's URL + "#token=<hex>", so relative
//   scripts load from the page folder and the page reads the chart server's
//   token from its fragment;
// - every chart page uses one off-the-record profile (no local storage, no
//   scroll bars; local content may reach the loopback server);
// - scripts are called as call(fn, args): each argument becomes a JSON
//   literal, so no text the page or a template carried can break out;
// - it follows the chart bridge: the session manager replaces the bridge on
//   every service connect; once the new one serves, the page is routed and
//   loaded again with its ports and token (bridgeFollowed()). A withdrawn
//   bridge (ports 0) reloads nothing: the page shows "Disconnected".
// A page file that cannot be read leaves the view empty (one ERROR line);
// everything around it still works.
#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QPointer>
#include <QString>
#include <QUrl>

#include "WebEngineView.h"

class CSessionManagement;
class IChartBridge;
class QWebEngineProfile;
class TVCommunicate;

class ChartPage : public CWebEngineView
{
    Q_OBJECT
public:
    static constexpr const char* kSimplePage = "simpleCharts.html";
    static constexpr const char* kTradePage = "index.html";

    // pageFile: a file name inside the page folder. sessions: the owner of
    // the chart bridge (the process-wide one when null). Routes the view id
    // at the current bridge; load() shows the page.
    ChartPage(const QString& pageFile, const QString& viewId, QWidget* parent = nullptr,
              CSessionManagement* sessions = nullptr);
    // Clears nothing: a wipe of the profile would hit every chart page.
    ~ChartPage() override;

    // The folder of the page files: "tradingView" beside the program unless
    // a test set another (an empty text restores it).
    static void setPageDirectory(const QString& directory);
    static QString pageDirectory();
    // The profile every chart page uses, made on first use.
    static QWebEngineProfile* chartProfile();
    // A script calling function with each argument as a JSON literal.
    static QString script(const QString& function, const QJsonArray& args = {});
    // The pages' words for the terminal's settings: theme, up/down colours,
    // language name (onLanguageChanged) and code (WINDOW_VIEW_LANGUAGE);
    // empty for an unknown setting.
    static QString themeName();
    static QString colourName();
    static QString languageName();
    static QString languageCode();

    // A value for a placeholder word (WINDOW_VIEW_LANGUAGE, SHOW_BULLBEAR);
    // the view id and the ports are filled in by load().
    void setPlaceholder(const QString& word, const QString& value);
    // Reads the page file and shows it with the published ports and token.
    // False, with one ERROR line and an empty view, when it cannot be read.
    bool load();
    bool isLoaded() const { return m_loaded; }
    // Runs the loaded page again under the same URL (a page that did not
    // report ready); nothing before a successful load().
    void reloadPage();
    // Runs function(args...) in the page; nothing before a successful load.
    void call(const QString& function, const QJsonArray& args = {});

    QString viewId() const { return m_viewId; }
    QString pageFile() const { return m_pageFile; }
    // The bridge the page is routed at (null when there is none).
    TVCommunicate* bridge() const;
    // The bridge generation whose ports and token the page was loaded with.
    quint64 loadedGeneration() const { return m_loadedGeneration; }

signals:
    // A message of the page of this view id (the bridge carries every page's).
    void pageMessage(const QJsonObject& message);
    // The page was loaded anew for a replaced bridge.
    void bridgeFollowed();
    // Every script run and every page text set (tests record them).
    void scriptRun(const QString& script);
    void htmlSet(const QString& html, const QUrl& baseUrl);

protected:
    // The pointer left the view it entered: the page drops its crosshair
    // (the web engine does not always tell the page).
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private slots:
    void onBridgeReplaced(IChartBridge* bridge);
    void onBridgeServing();
    void onBridgeMessage(const QJsonObject& message);

private:
    void attach(IChartBridge* bridge);
    // The published server is the attached bridge and has ports.
    bool bridgeServes() const;

    QString m_pageFile;
    QString m_viewId;
    CSessionManagement* m_sessions;
    QPointer<TVCommunicate> m_bridge;
    QHash<QString, QString> m_placeholders;
    bool m_loaded = false;
    bool m_loadWanted = false;
    bool m_pointerInside = false;
    quint64 m_loadedGeneration = 0;
};

#pragma once
// Before the user's layout is saved, every open chart page must write its
// drawings and settings back. The chart views register here; a collection
// asks them all and waits (a nested event loop, at most 2000 ms) until each
// has answered.
#include <QList>
#include <QObject>

class CChartConfigDataCallback
{
public:
    virtual ~CChartConfigDataCallback() = default;
    // Asks the view's page to save its configuration; the view answers with
    // CChartConfigDataManage::recvChartConfigData(this).
    virtual void saveChartConfig() = 0;
};

class CChartConfigDataManage : public QObject
{
    Q_OBJECT
public:
    static constexpr int kWaitMs = 2000;

    // Created on first use (GUI thread), never destroyed.
    static CChartConfigDataManage* instance();

    void addCallback(CChartConfigDataCallback* callback);
    void removeCallback(CChartConfigDataCallback* callback);
    // Asks the given views (all registered ones when empty) and returns when
    // all have answered or after kWaitMs. Called while another collection
    // waits, it asks its views, adds them to the awaited answers and
    // returns at once: the outer wait covers them.
    void saveAllChartConfig(const QList<CChartConfigDataCallback*>& views = {});
    void recvChartConfigData(CChartConfigDataCallback* callback);

    int pending() const { return m_pending; }
    bool isCollecting() const { return m_collecting; }
    QList<CChartConfigDataCallback*> callbacks() const { return m_callbacks; }

signals:
    void revChartConfigSignal();

private:
    QList<CChartConfigDataCallback*> m_callbacks;
    int m_pending = 0;
    bool m_collecting = false;
};

#pragma once
// The workspace's tick-chart view (ViewType 24): a symbol title bar with a
// mode button over one tick chart. The chart's header stays out of here (it
// brings the plotting library's costly header).
#include <QString>

#include "MiniCustomView.h"

class SymbolTittleView;
class TickChartView;

class CMiniTickChartView : public MiniCustomView
{
    Q_OBJECT
public:
    static constexpr int kViewType = 24;

    explicit CMiniTickChartView(QWidget* parent = nullptr);

    QJsonObject getViewParam() override;
    bool setViewParam(const QJsonObject& json) override;
    void onNotify(const QVariant& info) override;
    void retranslate() override {}
    void onHotkeyTrigger(uint) override {}
    void setDialogParent(QWidget*) override {}
    void onResizeFinished() override {}

    void setSymbol(const QString& symbol);
    QString symbol() const { return m_symbol; }
    SymbolTittleView* titleView() const { return m_titleView; }
    TickChartView* chart() const { return m_chart; }

public slots:
    void changeSymbolSlot(QString symbol);
    void onChangeMod(QString mod);

private:
    SymbolTittleView* m_titleView = nullptr;
    TickChartView* m_chart = nullptr;
    QString m_symbol;
    bool m_userChange = false;
};

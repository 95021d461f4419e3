#pragma once
// The clock view of the workspace (ViewType 14): the local time of day as
// "hh:mm:ss" on a segment display, following the program's one-second clock.
#include <QTime>
#include <QWidget>
#include <functional>

#include "MiniCustomView.h"

class QLCDNumber;
class ToolTittleView;

class ClockView : public QWidget
{
    Q_OBJECT
public:
    explicit ClockView(QWidget* parent = nullptr);
    ~ClockView() override;

    bool display(const QString& text);
    // The text last displayed (the segment display cannot give it back).
    QString text() const { return m_text; }
    QLCDNumber* lcd() const { return m_lcd; }

private:
    QLCDNumber* m_lcd = nullptr;
    QString m_text;
};

class MiniClockView : public MiniCustomView
{
    Q_OBJECT
public:
    static constexpr int kViewType = 14;

    explicit MiniClockView(QWidget* parent = nullptr);

    void retranslate() override;
    // Its link group comes back with it (its border's colour).
    bool setViewParam(const QJsonObject& json) override;
    ClockView* clockView() const { return m_clock; }
    ToolTittleView* titleView() const { return m_title; }

    // Where the clock reads the time of day (tests pin it); an empty
    // function restores the local clock.
    static void setTimeSource(std::function<QTime()> source);

public slots:
    void onShowTime();

private:
    ClockView* m_clock = nullptr;
    ToolTittleView* m_title = nullptr;
};

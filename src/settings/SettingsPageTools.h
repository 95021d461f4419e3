#pragma once
// What the settings pages share: the page switch of their button bars, the
// pane beside a bar and the relay of a page's own confirmation bar.
#include <QList>
#include <QWidget>
#include <functional>

class ConfirmView;
class QCheckBox;
class QHBoxLayout;
class QPushButton;
class QLabel;
class QVBoxLayout;
class QWidget;

// Sets a bar button's "SelectedWidget" to "true" or "false" and re-polishes
// it, so the theme's rule for the state applies at once.
void markSelectedWidget(QWidget* widget, bool selected);

// A stored flag on its check box: 0 unchecked, 1 checked; any other value
// leaves the box as built.
void showStoredFlag(QCheckBox* box, int value);

// The frame of a small sub-page (language, font): 416 by 325, at most 416 by
// 375; the rows' layout (spacing 14, margins 19/14/0/0) inside a bare outer
// one, its first row the heading label (object name "label").
struct SubPageFrame
{
    QVBoxLayout* rows;
    QLabel* heading;
};
SubPageFrame buildSubPageFrame(QWidget* page);

// The column of a sub-page's choices, on the page: spacing 14, margins
// 15/19/0/0.
QVBoxLayout* makeChoiceColumn(QWidget* page);

// A sub-page with tab buttons over its own sub-page area: the page 417 by
// 325 (left margin 15); the strip at most 50 high (margins 9/19/0/0) holds
// the buttons makeButtons makes on it, each with a pointing-hand cursor,
// then a stretch; the area (areaName) takes the rest.
struct TabbedFrame
{
    QWidget* strip;
    QWidget* pageArea;
};
TabbedFrame buildTabbedFrame(QWidget* page, const char* areaName,
                             const std::function<QList<QPushButton*>(QWidget* strip)>& makeButtons);

// The page area of a button bar: one page shown at a time, its button marked.
class SettingPageArea
{
public:
    // Puts a vertical layout (margin 0, spacing 0) on the page area.
    explicit SettingPageArea(QWidget* area);

    // The first page and its button: marked, added and shown.
    void start(QWidget* button, QWidget* page);
    // Nothing when no page is shown yet or the page is already shown;
    // otherwise hides the shown page, moves the mark to the button and puts
    // the page into the area (which becomes its Qt parent) and shows it.
    void switchTo(QWidget* button, QWidget* page);

    QWidget* currentPage() const { return m_current; }
    QWidget* selectedButton() const { return m_selected; }

private:
    QVBoxLayout* m_layout;
    QWidget* m_current = nullptr;
    QWidget* m_selected = nullptr;
};

// The row of a page with a button bar: the page 527 by 375, the row
// without margins or spacing.
QHBoxLayout* makeBarPageRow(QWidget* page);
// The column of the bar's buttons on bar: spacing 5, margins left/13/0/0.
QVBoxLayout* makeBarColumn(QWidget* bar, int left);

// The right side of a page with a button bar: a widget (object name
// "m_setWidget") holding the sub-page area (areaName, stretch 1) over the
// page's own confirmation bar (50 high), margins 0/0/0/5, spacing 0; added
// to outer with stretch 1.
struct SetPane
{
    QWidget* setWidget;
    QWidget* pageArea;
    ConfirmView* confirmView;
};
SetPane addSetPane(QWidget* page, QHBoxLayout* outer, const char* areaName);

// A page of the settings window whose own confirmation bar's clicks go on to
// the process-wide bar (ConfirmView::instance()), which the window listens to.
class SettingBarPage : public QWidget
{
    Q_OBJECT
public:
    explicit SettingBarPage(QWidget* parent = nullptr) : QWidget(parent) {}

public slots:
    void onConfirmClicked();
    void onCancelClicked();
    void onApplyClicked();
    void onResetClicked();

protected:
    // Connects the four buttons of the page's own bar to the slots above.
    void relayConfirmView(ConfirmView* own);
    // Deleted on close, styled background, and the window flags it has while
    // free-standing (the page layout of the window makes it a child again).
    void setPageWindowAttributes();
};

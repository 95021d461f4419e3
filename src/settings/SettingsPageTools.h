#pragma once
// What the settings pages share: the page switch of their button bars.

class QCheckBox;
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

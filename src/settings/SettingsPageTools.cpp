/*
 * Builds the widgets and layouts that the settings pages share, swaps pages inside an area and
 * passes confirmation clicks on. The frame builders put a layout on a bare page and return the
 * parts the caller still has to fill. SettingPageArea remembers the shown page and the marked
 * button, so start() has to come before switchTo(). A click on a page's own bar runs from that
 * bar's signal through a SettingBarPage slot to the same signal on the shared ConfirmView
 * instance.
 */
#include "SettingsPageTools.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWidget>

#include "ConfirmView.h"
#include "WidgetHelpers.h"

void markSelectedWidget(QWidget* widget, bool selected)
{
    if (!widget)
        return;
    widget->setProperty("SelectedWidget", selected ? QStringLiteral("true") : QStringLiteral("false"));
    // Qt does not re-evaluate style sheet property selectors when a dynamic property changes, so
    // without this the old look would stay.
    repolishWidget(widget);
}

void showStoredFlag(QCheckBox* box, int value)
{
    // setCheckState emits the box's change signals when the state differs, so slots connected
    // before this call will run.
    if (value == 0)
        box->setCheckState(Qt::Unchecked);
    else if (value == 1)
        box->setCheckState(Qt::Checked);
}

SubPageFrame buildSubPageFrame(QWidget* page)
{
    page->resize(416, 325);
    page->setMaximumSize(416, 375);
    auto* outer = new QVBoxLayout(page);
    outer->setSpacing(0);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* inner = new QVBoxLayout;
    inner->setSpacing(14);
    inner->setContentsMargins(19, 14, 0, 0);
    outer->addLayout(inner);
    // The heading is created without text; the caller sets it through the returned pointer.
    auto* label = new QLabel(page);
    label->setObjectName(QStringLiteral("label"));
    inner->addWidget(label);
    return {inner, label};
}

QVBoxLayout* makeChoiceColumn(QWidget* page)
{
    auto* column = new QVBoxLayout(page);
    column->setSpacing(14);
    column->setContentsMargins(15, 19, 0, 0);
    return column;
}

TabbedFrame buildTabbedFrame(QWidget* page, const char* areaName,
                             const std::function<QList<QPushButton*>(QWidget* strip)>& makeButtons)
{
    page->resize(417, 325);
    auto* outer = new QVBoxLayout(page);
    outer->setContentsMargins(15, 0, 0, 0);
    outer->setSpacing(0);
    auto* strip = new QWidget(page);
    strip->setMaximumHeight(50);
    auto* tabs = new QHBoxLayout(strip);
    tabs->setContentsMargins(9, 19, 0, 0);
    for (QPushButton* b : makeButtons(strip)) {
        b->setCursor(Qt::PointingHandCursor);
        tabs->addWidget(b);
    }
    // The stretch takes the spare width, so the buttons stay at the left in the order of the
    // returned list.
    tabs->addStretch(1);
    outer->addWidget(strip);
    // The area gets no layout here, which leaves it free for a SettingPageArea to install its own.
    auto* area = new QWidget(page);
    area->setObjectName(QLatin1String(areaName));
    outer->addWidget(area, 1);
    return {strip, area};
}

SettingPageArea::SettingPageArea(QWidget* area) : m_layout(new QVBoxLayout(area))
{
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
}

// Meant for one call: it does not hide or remove a page that is already shown.
void SettingPageArea::start(QWidget* button, QWidget* page)
{
    m_selected = button;
    markSelectedWidget(button, true);
    m_current = page;
    m_layout->addWidget(page);
    page->show();
}

void SettingPageArea::switchTo(QWidget* button, QWidget* page)
{
    if (!m_current || m_current == page)
        return;
    m_current->hide();
    if (m_selected)
        markSelectedWidget(m_selected, false);
    m_selected = button;
    markSelectedWidget(button, true);
    // removeWidget neither deletes nor reparents the page, so the old one stays a hidden child of
    // the area and keeps its state for the next switch.
    m_layout->removeWidget(m_current);
    m_current = page;
    m_layout->addWidget(page);
    // A page hidden by an earlier switch stays hidden until it is shown explicitly.
    page->show();
}

QHBoxLayout* makeBarPageRow(QWidget* page)
{
    page->resize(527, 375);
    auto* row = new QHBoxLayout(page);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    return row;
}

QVBoxLayout* makeBarColumn(QWidget* bar, int left)
{
    auto* column = new QVBoxLayout(bar);
    column->setSpacing(5);
    column->setContentsMargins(left, 13, 0, 0);
    return column;
}

SetPane addSetPane(QWidget* page, QHBoxLayout* outer, const char* areaName)
{
    auto* setWidget = new QWidget(page);
    setWidget->setObjectName(QStringLiteral("m_setWidget"));
    auto* right = new QVBoxLayout(setWidget);
    right->setContentsMargins(0, 0, 0, 5);
    right->setSpacing(0);
    auto* area = new QWidget(setWidget);
    area->setObjectName(QLatin1String(areaName));
    // With the bar fixed at 50 and a bottom margin of 5, a pane 375 high leaves 320 for the area.
    right->addWidget(area, 1);
    auto* confirm = new ConfirmView(setWidget);
    confirm->setFixedHeight(50);
    right->addWidget(confirm);
    outer->addWidget(setWidget, 1);
    return {setWidget, area, confirm};
}

void SettingBarPage::onConfirmClicked()
{
    emit ConfirmView::instance()->btOkClickedSignal();
}

void SettingBarPage::onCancelClicked()
{
    emit ConfirmView::instance()->btCancellClickedSignal();
}

void SettingBarPage::onApplyClicked()
{
    emit ConfirmView::instance()->btApplyClickedSignal();
}

void SettingBarPage::onResetClicked()
{
    emit ConfirmView::instance()->btResetClickedSignal();
}

// Call it once per bar, since a second call would deliver each click twice. The bar must not be
// ConfirmView::instance() itself, because the slots emit on that instance and would then call
// themselves without end.
void SettingBarPage::relayConfirmView(ConfirmView* own)
{
    connect(own, &ConfirmView::btOkClickedSignal, this, &SettingBarPage::onConfirmClicked);
    connect(own, &ConfirmView::btCancellClickedSignal, this, &SettingBarPage::onCancelClicked);
    connect(own, &ConfirmView::btApplyClickedSignal, this, &SettingBarPage::onApplyClicked);
    connect(own, &ConfirmView::btResetClickedSignal, this, &SettingBarPage::onResetClicked);
}

void SettingBarPage::setPageWindowAttributes()
{
    // close() deletes the page, so it must live on the heap and pointers to it end with the close.
    setAttribute(Qt::WA_DeleteOnClose);
    // A QWidget subclass paints a style sheet background only with this attribute.
    setAttribute(Qt::WA_StyledBackground);
    setWindowFlags(Qt::CoverWindow | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
}

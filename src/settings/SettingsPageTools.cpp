#include "SettingsPageTools.h"

#include <QCheckBox>
#include <QLabel>
#include <QVBoxLayout>
#include <QWidget>

#include "WidgetHelpers.h"

void markSelectedWidget(QWidget* widget, bool selected)
{
    if (!widget)
        return;
    widget->setProperty("SelectedWidget", selected ? QStringLiteral("true") : QStringLiteral("false"));
    repolishWidget(widget);
}

void showStoredFlag(QCheckBox* box, int value)
{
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
    auto* label = new QLabel(page);
    label->setObjectName(QStringLiteral("label"));
    inner->addWidget(label);
    return {inner, label};
}

SettingPageArea::SettingPageArea(QWidget* area) : m_layout(new QVBoxLayout(area))
{
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
}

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
    m_layout->removeWidget(m_current);
    m_current = page;
    m_layout->addWidget(page);
    page->show();
}

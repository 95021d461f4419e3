#include "ArrowCellWidget.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QStyle>

CArrowCellWidget::CArrowCellWidget(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("CArrowCellWidget"));
    resize(70, 47);
    auto* layout = new QHBoxLayout(this);
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    m_labelLevel = new QLabel(this);
    layout->addWidget(m_labelLevel);
    m_labelLevel->setObjectName(QStringLiteral("arrowLabel"));
    setAttribute(Qt::WA_StyledBackground, false);
}

void CArrowCellWidget::setQuoteColor(const QString& quoteColor)
{
    setLabelProperty("quotecolor", quoteColor);
}

void CArrowCellWidget::setPrice(const QString& price)
{
    setLabelProperty("price", price);
}

void CArrowCellWidget::setText(const QString& text)
{
    m_labelLevel->setText(text);
}

void CArrowCellWidget::setLabelProperty(const char* name, const QString& value)
{
    // Set four times a second by the polled views, mostly to what it is: a
    // re-polish re-resolves the label's whole style, so only a change does.
    const QVariant wanted(value);
    if (m_labelLevel->property(name) == wanted)
        return;
    m_labelLevel->setProperty(name, wanted);
    // A rule that selects on a dynamic property applies only after a re-polish.
    m_labelLevel->style()->unpolish(m_labelLevel);
    m_labelLevel->style()->polish(m_labelLevel);
    m_labelLevel->update();
}

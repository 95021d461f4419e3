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
    m_labelLevel->setProperty(name, value);
    // A rule that selects on a dynamic property applies only after a re-polish.
    m_labelLevel->style()->unpolish(m_labelLevel);
    m_labelLevel->style()->polish(m_labelLevel);
    m_labelLevel->update();
}

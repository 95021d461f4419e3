/*
 * Lays out a caption, a text field and a trailing gap in one 24-pixel row and forwards calls to
 * them. The setters return true whatever they are given, so the result tells a caller nothing.
 */
#include "CommonLineView.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QSpacerItem>

CommonLineView::CommonLineView(QWidget* parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_StyledBackground);
    resize(468, 24);
    setFixedHeight(24);
    m_layout = new QHBoxLayout(this);
    m_layout->setSpacing(1);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_labelName = new QLabel(this);
    m_labelName->setObjectName(QStringLiteral("m_labelName"));
    m_labelName->setMinimumWidth(40);
    m_labelName->setMaximumWidth(60);
    m_labelName->setFixedHeight(24);
    m_layout->addWidget(m_labelName);
    m_lineEdit = new QLineEdit(this);
    m_lineEdit->setObjectName(QStringLiteral("m_lineEdit"));
    m_lineEdit->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_lineEdit->setFixedHeight(24);
    // QLineEdit cuts longer text to this length, also when it comes from setText.
    m_lineEdit->setMaxLength(49);
    m_layout->addWidget(m_lineEdit);
    m_spacer = new QSpacerItem(20, 17, QSizePolicy::Fixed, QSizePolicy::Minimum);
    m_layout->addItem(m_spacer);
    setWindowTitle(tr("Form"));
    m_labelName->setText(tr("Remark"));
    m_labelName->setObjectName(QStringLiteral("labelName"));
    m_lineEdit->setObjectName(QStringLiteral("lineEdit"));
    // Typing or pasting a character from U+4E00 to U+9FA5 is refused, and empty text passes.
    // QLineEdit does not validate text set by code, so setText can still place such characters.
    m_lineEdit->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[^\\x{4E00}-\\x{9FA5}]*")), m_lineEdit));
}

QString CommonLineView::getText() const
{
    return m_lineEdit->text();
}

bool CommonLineView::setText(QString text)
{
    m_lineEdit->setText(text);
    return true;
}

bool CommonLineView::setLabelText(QString text)
{
    m_labelName->setText(text);
    return true;
}

bool CommonLineView::setLineEditEnabled(bool enabled)
{
    m_lineEdit->setEnabled(enabled);
    return true;
}

bool CommonLineView::setSpacerWidth(int width)
{
    // A changed spacer size has no effect until the layout is invalidated.
    m_spacer->changeSize(width, 1, QSizePolicy::Minimum, QSizePolicy::Minimum);
    m_layout->invalidate();
    return true;
}

/*
 * Turns a bid and an ask amount into a percentage that sets both the bar's length and the two
 * texts painted over it, and builds a small numbered badge coloured by side. Both widgets use blue
 * #277BFF for bid and orange #FFA800 for ask, so a colour change has to be made in both.
 */
#include "LevelWidgets.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

CCorvuProgressBar::CCorvuProgressBar(QWidget* parent)
    : QProgressBar(parent)
{
    setRange(0, 100);
    setTextVisible(false);
    setStyleSheet(QStringLiteral("QProgressBar{background-color:#FFA800;solid grey;border-radius:0px;"
                                 "text-align:center;} QProgressBar::chunk{ background-color:#277BFF;}"));
}

// Bid 500 and ask 300 give 62.5: the bar is set to the whole number 62 while the texts read
// "62.50%" and "37.50%". With both at zero the split is 50 to 50, which also avoids a division by
// zero.
void CCorvuProgressBar::setBidAsk(qint64 bid, qint64 ask)
{
    m_bid = bid;
    m_ask = ask;
    if (bid + ask == 0) {
        m_percentage = 50;
        setValue(50);
    } else {
        m_percentage = float(bid) * 100.0f / float(bid + ask);
        setValue(int(m_percentage));
    }
    // setValue does nothing when the whole number stays the same, so a step from 62.5 to 62.7
    // would keep the old texts without this repaint.
    update();
}

void CCorvuProgressBar::resetRatio()
{
    m_percentage = 0;
    reset();
}

QString CCorvuProgressBar::bidText() const
{
    return QString::number(m_percentage, 'f', 2) + QLatin1Char('%');
}

QString CCorvuProgressBar::askText() const
{
    return QString::number(100 - m_percentage, 'f', 2) + QLatin1Char('%');
}

void CCorvuProgressBar::paintEvent(QPaintEvent* event)
{
    // The base class paints first, or its bar would cover the texts.
    QProgressBar::paintEvent(event);
    QPainter painter(this);
    painter.setPen(Qt::white);
    painter.drawText(rect().translated(5, 0), Qt::AlignLeft | Qt::AlignVCenter, bidText());
    painter.drawText(rect().adjusted(0, 0, -5, 0), Qt::AlignRight | Qt::AlignVCenter, askText());
}

LevelNumber::LevelNumber(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("LevelNumber"));
    resize(51, 52);
    auto* layout = new QHBoxLayout(this);
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    m_labelLevel = new QLabel(this);
    m_labelLevel->setObjectName(QStringLiteral("m_labelLevel"));
    m_labelLevel->setFixedSize(15, 15);
    QFont font = m_labelLevel->font();
    // Where the design's face is missing, another hei face of its narrow
    // digits, not the wide default sans: "10" must fit the 15-pixel badge.
    font.setFamilies({QStringLiteral("Microsoft YaHei"), QStringLiteral("WenQuanYi Micro Hei"),
                      QStringLiteral("Noto Sans CJK SC")});
    m_labelLevel->setFont(font);
    m_labelLevel->setAlignment(Qt::AlignCenter);
    layout->addWidget(m_labelLevel);
}

void LevelNumber::setNumber(int number)
{
    m_labelLevel->setText(QString::number(number));
}

void LevelNumber::setSide(bool ask)
{
    m_labelLevel->setStyleSheet(ask ? QStringLiteral("QLabel{background-color:#FFA800; color:#FFFFFF;}")
                                    : QStringLiteral("QLabel{background-color:#277BFF; color:#FFFFFF;}"));
}

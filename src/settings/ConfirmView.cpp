/*
 * Builds a right-aligned row of buttons and turns each click into a log line and one signal; what
 * OK, Cancel or Apply means is left to whoever listens. The same class serves as the bar on a page
 * and as the shared relay from instance().
 */
#include "ConfirmView.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPushButton>
#include <QSpacerItem>

#include "LogThread.h"

ConfirmView::ConfirmView(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("ConfirmView"));
    resize(416, 50);
    m_horizontalLayoutWidget = new QWidget(this);
    m_horizontalLayoutWidget->setObjectName(QStringLiteral("horizontalLayoutWidget"));
    // The container has a fixed size and no layout ties it to the bar, so the buttons stay put
    // when the bar is resized. The three visible ones take 3 * 69 + 2 * 14 = 235 and the right
    // margin 14, which leaves 421 - 249 = 172 for the spacer on the left.
    m_horizontalLayoutWidget->setGeometry(0, 0, 421, 51);
    auto* layout = new QHBoxLayout(m_horizontalLayoutWidget);
    layout->setSpacing(14);
    layout->setContentsMargins(0, 0, 14, 0);
    layout->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    auto makeButton = [this, layout](const char* name) {
        auto* b = new QPushButton(m_horizontalLayoutWidget);
        b->setObjectName(QLatin1String(name));
        b->setFixedSize(69, 26);
        layout->addWidget(b);
        return b;
    };
    m_btOK = makeButton("m_btOK");
    m_btCancel = makeButton("m_btCancel");
    m_btApply = makeButton("m_btApply");
    m_btReset = makeButton("m_btReset");
    retranslateUi();
    // Nothing here calls connectSlotsByName, so these four lines alone tie the buttons to the
    // slots, whatever the slots' names suggest.
    connect(m_btOK, &QPushButton::clicked, this, &ConfirmView::on_m_btOK_clicked);
    connect(m_btCancel, &QPushButton::clicked, this, &ConfirmView::on_m_btCancel_clicked);
    connect(m_btApply, &QPushButton::clicked, this, &ConfirmView::on_m_btApply_clicked);
    connect(m_btReset, &QPushButton::clicked, this, &ConfirmView::on_m_btReset_clicked);

    // A hidden button takes no room in the row, so Apply becomes the last one.
    m_btReset->hide();
    m_btOK->setObjectName(QStringLiteral("btOk"));
    m_btCancel->setObjectName(QStringLiteral("btCancel"));
    m_btApply->setObjectName(QStringLiteral("btApply"));
    m_btReset->setObjectName(QStringLiteral("btReset"));
}

ConfirmView::~ConfirmView() = default;

ConfirmView* ConfirmView::instance()
{
    // Creates a QWidget, so the first call has to come after the QApplication exists and on its
    // thread.
    static ConfirmView* relay = new ConfirmView(nullptr);
    return relay;
}

void ConfirmView::retranslateUi()
{
    setWindowTitle(tr("Form"));
    m_btOK->setText(tr("OK"));
    m_btCancel->setText(tr("Cancel"));
    m_btApply->setText(tr("Apply"));
    m_btReset->setText(tr("Reset"));
}

void ConfirmView::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
    QWidget::changeEvent(event);
}

void ConfirmView::on_m_btOK_clicked()
{
    LOG_INFO(LogModule::UI, QStringLiteral("[ConfirmView] OK button clicked"));
    emit btOkClickedSignal();
}

void ConfirmView::on_m_btCancel_clicked()
{
    LOG_INFO(LogModule::UI, QStringLiteral("[ConfirmView] Cancel button clicked"));
    emit btCancellClickedSignal();
}

void ConfirmView::on_m_btApply_clicked()
{
    LOG_INFO(LogModule::UI, QStringLiteral("[ConfirmView] Apply button clicked"));
    emit btApplyClickedSignal();
}

void ConfirmView::on_m_btReset_clicked()
{
    LOG_INFO(LogModule::UI, QStringLiteral("[ConfirmView] Reset button clicked"));
    emit btResetClickedSignal();
}

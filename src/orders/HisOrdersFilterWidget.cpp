/*
 * Lays out two date fields and a button, and turns a press into either a notice or a signal with
 * the range as two texts. The constructor sets the default dates and connects the button; the slot
 * reads both dates, checks their distance and emits. Label widths are fixed to their text, so each
 * text change goes through retranslate, which measures them again.
 */
#include "HisOrdersFilterWidget.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpacerItem>

#include "CommonDateEdit.h"
#include "UiMsgNotifyManage.h"
#include "ValueFormat.h"

namespace {
constexpr int kTipNotice = 14;
}

CHisOrdersFilterWidget::CHisOrdersFilterWidget(QWidget* parent, QDate today) : QWidget(parent)
{
    const QDate day = today.isValid() ? today : QDate::currentDate();
    setObjectName(QStringLiteral("CHisOrdersFilterWidget"));
    resize(607, 30);
    setWindowTitle(QStringLiteral("Form"));

    auto* outer = new QHBoxLayout(this);
    outer->setSpacing(0);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* inner = new QWidget(this);
    inner->setObjectName(QStringLiteral("widget"));
    outer->addWidget(inner);
    auto* row = new QHBoxLayout(inner);
    row->setObjectName(QStringLiteral("horizontalLayout_3"));
    row->setSpacing(10);
    row->setContentsMargins(10, 0, 0, 0);

    // Each label and its date field get a layout of their own, which keeps them 6 pixels apart
    // while the row puts 10 between the groups.
    auto group = [row](QLabel* label, CCommonDateEdit* edit) {
        auto* l = new QHBoxLayout;
        l->setSpacing(6);
        l->addWidget(label);
        l->addWidget(edit);
        edit->setMinimumSize(120, 28);
        edit->setMaximumSize(150, 28);
        row->addLayout(l);
    };
    m_labelBeginDate = new QLabel(inner);
    m_labelBeginDate->setMinimumWidth(60);
    m_labelBeginDate->setMaximumWidth(80);
    m_dateEditBegin = new CCommonDateEdit(inner);
    m_dateEditBegin->setObjectName(QStringLiteral("m_dateEditBegin"));
    group(m_labelBeginDate, m_dateEditBegin);
    m_labelEndDate = new QLabel(inner);
    m_labelEndDate->setMinimumWidth(50);
    m_labelEndDate->setMaximumWidth(80);
    m_dateEditEnd = new CCommonDateEdit(inner);
    m_dateEditEnd->setObjectName(QStringLiteral("m_dateEditEnd"));
    group(m_labelEndDate, m_dateEditEnd);
    m_qryBtn = new QPushButton(inner);
    m_qryBtn->setMinimumSize(60, 24);
    m_qryBtn->setMaximumWidth(60);
    row->addWidget(m_qryBtn);
    row->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));

    retranslate();
    m_dateEditBegin->hideLabel();
    // The default range is the seven days that end yesterday: with 10 March as the day, it runs
    // from 3 to 9 March. The begin date cannot be set later than yesterday.
    m_dateEditBegin->setDate(day.addDays(-7));
    m_dateEditBegin->setMaximumDate(day.addDays(-1));
    m_dateEditEnd->hideLabel();
    m_dateEditEnd->setDate(day.addDays(-1));
    // The theme styles these names.
    m_labelBeginDate->setObjectName(QStringLiteral("lblTip"));
    m_labelEndDate->setObjectName(QStringLiteral("lblTip"));
    m_qryBtn->setObjectName(QStringLiteral("queryButton"));
    connect(m_qryBtn, &QPushButton::clicked, this, &CHisOrdersFilterWidget::onQueryButtonClickedSlot);
}

void CHisOrdersFilterWidget::retranslate()
{
    m_labelBeginDate->setText(tr("Begin Date"));
    m_labelEndDate->setText(tr("End Date"));
    m_qryBtn->setText(tr("Query"));
    fitLabelWidths();
}

void CHisOrdersFilterWidget::fitLabelWidths()
{
    // In the label's own (themed) font, as wide as the label asks to be: the
    // text's advance plus a fixed two pixels still cut "End Date" by one,
    // since the drawn text can run past its advance.
    for (QLabel* label : {m_labelBeginDate, m_labelEndDate}) {
        // Applies the style sheet's font to the label now; otherwise the metrics could be those of
        // the unstyled font.
        label->ensurePolished();
        const QFontMetrics metrics(label->font());
        const int text = qMax(metrics.horizontalAdvance(label->text()), metrics.size(0, label->text()).width());
        const QMargins m = label->contentsMargins();
        // The label's margin counts on both sides. With an advance of 58, a measured size of 57
        // and no margins, the width becomes 58 + 2 = 60.
        label->setFixedWidth(text + m.left() + m.right() + 2 * label->margin() + 2);
    }
}

void CHisOrdersFilterWidget::onQueryButtonClickedSlot(bool)
{
    const QDate begin = m_dateEditBegin->getDate();
    const QDate end = m_dateEditEnd->getDate();
    // The difference between the dates, not a count of days: the same date twice gives 0 and is
    // accepted, 30 still passes, 31 is refused, and a negative value means the range is reversed.
    const qint64 days = begin.daysTo(end);
    if (days > kMaxDays) {
        UiMsgNotifyManage::instance()->notify(
            kTipNotice, tr("You can only query data for %1 days at most").arg(kMaxDays), QVariant());
        return;
    }
    if (days < 0) {
        UiMsgNotifyManage::instance()->notify(kTipNotice, tr("Begin date cannot be later than end date"),
                                              QVariant());
        return;
    }
    // Moving the end to the next midnight takes in the whole end date: 3 to 9 March is sent as 3
    // March 00:00:00 to 10 March 00:00:00.
    emit queryButtonClickedSignal(formatDateTime(QDateTime(begin, QTime(0, 0))),
                                  formatDateTime(QDateTime(end.addDays(1), QTime(0, 0))));
}

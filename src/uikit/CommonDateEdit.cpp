/*
 * Puts a caption and a date edit in one 28-pixel row and passes the edit's changes on as the
 * widget's own signal. KyDateEdit fixes the text that is shown, while the translated display
 * format still decides how typed input is split into sections. The texts are set once while
 * building and again on a language change.
 */
#include "CommonDateEdit.h"

#include "LanguageLocale.h"
#include "LoginDataManager.h"

#include <QCalendarWidget>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QTextCharFormat>

KyDateEdit::KyDateEdit(QWidget* parent)
    : QDateEdit(parent)
{
}

QString KyDateEdit::textFromDateTime(const QDateTime& dateTime) const
{
    // Zero padding keeps the text ten characters wide: 5 March 2024 gives 2024-03-05.
    const QDate d = dateTime.date();
    return QString::asprintf("%04d-%02d-%02d", d.year(), d.month(), d.day());
}

CCommonDateEdit::CCommonDateEdit(QWidget* parent)
    : QWidget(parent)
{
    resize(400, 28);
    setFixedHeight(28);
    auto* layout = new QHBoxLayout(this);
    layout->setSpacing(1);
    layout->setContentsMargins(0, 0, 0, 0);
    m_label = new QLabel(this);
    m_label->setObjectName(QStringLiteral("label"));
    layout->addWidget(m_label);
    m_dateEdit = new KyDateEdit(this);
    m_dateEdit->setObjectName(QStringLiteral("m_dateEdit"));
    m_dateEdit->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_dateEdit->setMinimumSize(80, 28);
    m_dateEdit->setFixedHeight(28);
    m_dateEdit->setCalendarPopup(true);
    layout->addWidget(m_dateEdit);
    // Needs both the label and the edit, so it runs after they are created.
    retranslate();

    // The calendar exists only because setCalendarPopup(true) ran above; without it this pointer
    // would be null.
    QCalendarWidget* calendar = m_dateEdit->calendarWidget();
    calendar->setLocale(getLanguageLocale());
    const int theme = CLoginDataManager::instance()->getViewParam(10);
    // These two themes recolour Saturday and Sunday; under the others the calendar keeps Qt's own
    // weekend format.
    if (theme == 0 || theme == 3) {
        QTextCharFormat weekend;
        weekend.setForeground(theme == 0 ? QColor(35, 37, 64) : QColor(84, 100, 132));
        calendar->setWeekdayTextFormat(Qt::Saturday, weekend);
        calendar->setWeekdayTextFormat(Qt::Sunday, weekend);
    }
    calendar->setHorizontalHeaderFormat(QCalendarWidget::SingleLetterDayNames);
    calendar->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    connect(m_dateEdit, &QDateTimeEdit::dateTimeChanged, this, &CCommonDateEdit::dateTimeChangedSlot);
}

void CCommonDateEdit::retranslate()
{
    setWindowTitle(tr("Form"));
    m_label->setText(tr("ExpiryDate"));
    // A translation keeps the order and separators so typed dates parse.
    m_dateEdit->setDisplayFormat(tr("yyyy-M-d"));
}

QDate CCommonDateEdit::getDate() const { return m_dateEdit->dateTime().date(); }
QDateTime CCommonDateEdit::getDateTime() const { return m_dateEdit->dateTime(); }
void CCommonDateEdit::setDate(QDate date) { m_dateEdit->setDate(date); }
void CCommonDateEdit::setMinimumDate(QDate date) { m_dateEdit->setMinimumDate(date); }
void CCommonDateEdit::setMaximumDate(QDate date) { m_dateEdit->setMaximumDate(date); }
void CCommonDateEdit::clearMaximumDate() { m_dateEdit->clearMaximumDate(); }
void CCommonDateEdit::setLocale(QLocale locale) { m_dateEdit->setLocale(locale); }
void CCommonDateEdit::hideLabel() { m_label->hide(); }
QWidget* CCommonDateEdit::getDateEdit() const { return m_dateEdit; }

void CCommonDateEdit::dateTimeChangedSlot(QDateTime dateTime)
{
    emit dateTimeChanged(dateTime);
}

void CCommonDateEdit::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange) {
        // Day and month names come from the calendar's locale, not from tr(), so it is renewed
        // separately.
        m_dateEdit->calendarWidget()->setLocale(getLanguageLocale());
        retranslate();
    }
    QWidget::changeEvent(event);
}

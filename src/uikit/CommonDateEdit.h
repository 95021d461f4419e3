#pragma once
// A labelled date picker with a calendar pop-up; the text is always
// "yyyy-MM-dd" whatever the display format.
#include <QDateEdit>
#include <QDateTime>
#include <QWidget>

class QLabel;

class KyDateEdit : public QDateEdit
{
    Q_OBJECT
public:
    explicit KyDateEdit(QWidget* parent = nullptr);
    QString textFromDateTime(const QDateTime& dateTime) const override;
};

class CCommonDateEdit : public QWidget
{
    Q_OBJECT
public:
    explicit CCommonDateEdit(QWidget* parent = nullptr);

    QDate getDate() const;
    QDateTime getDateTime() const;
    void setDate(QDate date);
    void setMinimumDate(QDate date);
    void setMaximumDate(QDate date);
    void clearMaximumDate();
    // The edit's own locale, not its calendar's.
    void setLocale(QLocale locale);
    void hideLabel();
    QWidget* getDateEdit() const;

signals:
    void dateTimeChanged(QDateTime dateTime);

public slots:
    void dateTimeChangedSlot(QDateTime dateTime);

protected:
    void changeEvent(QEvent* event) override;

private:
    void retranslate();

    QLabel* m_label = nullptr;
    KyDateEdit* m_dateEdit = nullptr;
};

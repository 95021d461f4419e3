#pragma once
// The date bar of the history tabs: begin and end date and "Query". It
// refuses reversed ranges and ranges over 30 days and hands an accepted one
// on as "yyyy-MM-dd hh:mm:ss" texts, the end being the midnight after the
// end date.
#include <QDate>
#include <QString>
#include <QWidget>

class CCommonDateEdit;
class QLabel;
class QPushButton;

class CHisOrdersFilterWidget : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kMaxDays = 30;

    // today: the day the defaults count from (the current date when invalid).
    explicit CHisOrdersFilterWidget(QWidget* parent = nullptr, QDate today = QDate());

    void retranslate();

    CCommonDateEdit* beginDateEdit() const { return m_dateEditBegin; }
    CCommonDateEdit* endDateEdit() const { return m_dateEditEnd; }
    QPushButton* queryButton() const { return m_qryBtn; }

signals:
    void queryButtonClickedSignal(QString beginTime, QString endTime);

public slots:
    void onQueryButtonClickedSlot(bool checked = false);

private:
    void fitLabelWidths();

    QLabel* m_labelBeginDate = nullptr;
    CCommonDateEdit* m_dateEditBegin = nullptr;
    QLabel* m_labelEndDate = nullptr;
    CCommonDateEdit* m_dateEditEnd = nullptr;
    QPushButton* m_qryBtn = nullptr;
};

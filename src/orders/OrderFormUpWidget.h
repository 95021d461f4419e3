#pragma once
// The bar above today's order grid: nine status boxes choose which order
// statuses the grid hides, a select button checks or unchecks them all, and
// three buttons ask for the bulk actions. The bar only signals; its owner
// acts and applies the filter.
#include <QJsonObject>
#include <QList>
#include <QWidget>

#include "GridOrderRecords.h"

class CCheckBox;
class QButtonGroup;
class QPushButton;

class COrderFormUpWidget : public QWidget
{
    Q_OBJECT
public:
    explicit COrderFormUpWidget(QWidget* parent = nullptr);

    void getViewParam(QJsonObject& json) const;
    void setViewParam(const QJsonObject& json);
    // Unchecks the listed boxes (values 1 to 9, others skipped) and emits
    // the list as it was given.
    void setFilterList(const QList<OrderFilterType>& filterList);

    // True while at least one box is unchecked (the select button offers
    // "SelectAll").
    bool selectState() const { return m_selectState; }
    QPushButton* selectButton() const { return m_btnSelect; }
    QPushButton* cancelAllButton() const { return m_btnCancelAll; }
    QPushButton* validateAllButton() const { return m_btnValidateAll; }
    QPushButton* invalidateAllButton() const { return m_btnInvalidateAll; }
    // The box of a status value (1 rejected ... 9 pending submit), or null.
    CCheckBox* statusBox(int value) const;

signals:
    void cancelAllSignal();
    void validateAllSignal();
    void invalidateAllSignal();
    void orderFilterSignal(QList<OrderFilterType> filterList);

public slots:
    void on_checkBoxStateChanged(int id);
    void on_btnSelectChanged();

protected:
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Status
    {
        const char* objectName;
        const char* key;    // view-parameter key
        int value;          // OrderFilterType
        CCheckBox* box;
    };
    void retranslate();
    void showSelectText();
    void connectGroup(bool on);

    // In the bar's order (Pending ... PendingSubmit): the save and restore
    // order; the emitted list is sorted by value.
    QList<Status> m_statuses;
    QButtonGroup* m_group = nullptr;
    QPushButton* m_btnSelect = nullptr;
    QPushButton* m_btnCancelAll = nullptr;
    QPushButton* m_btnValidateAll = nullptr;
    QPushButton* m_btnInvalidateAll = nullptr;
    bool m_selectState = false;
    QMetaObject::Connection m_groupConnection;
};

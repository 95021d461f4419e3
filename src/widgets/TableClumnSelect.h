#pragma once
// The column chooser of the common table: one check box per column, four to
// a row, a "Select All" box; OK emits the checked columns. Frameless, modal,
// deletes itself when closed. It stores nothing.
#include <QDialog>
#include <QList>
#include <QMap>
#include <QString>

class QCheckBox;
class QGridLayout;
class QLabel;
class QPushButton;
class QWidget;
class CCheckBox;

struct TableColumnInfo
{
    QString title;
    bool hidden = false;
};

class CTableClumnSelect : public QDialog
{
    Q_OBJECT
public:
    explicit CTableClumnSelect(QWidget* parent = nullptr);
    ~CTableClumnSelect() override;

    void setColumns(const QMap<int, TableColumnInfo>& columns, const QList<int>& alwaysShown);
    int checkedCount() const { return m_checkedCount; }

signals:
    void selectColumn(QList<int> columns);

public slots:
    void onOkButtonClicked();
    void onSelectAllStateChanged(int state);
    void onColButtonStateChanged(int state);

protected:
    void changeEvent(QEvent* event) override;

private:
    void retranslate();
    void updateSelectAll();

    QWidget* m_title = nullptr;
    QLabel* m_picture = nullptr;
    QLabel* m_titleLabel = nullptr;
    CCheckBox* m_selectAll = nullptr;
    QWidget* m_mainWidget = nullptr;
    QGridLayout* m_grid = nullptr;
    QPushButton* m_okButton = nullptr;
    QPushButton* m_cancelButton = nullptr;
    QMap<int, QCheckBox*> m_boxes;
    int m_checkedCount = 0;
};

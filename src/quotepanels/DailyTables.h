#pragma once
// The day's figures of one symbol as label-value pairs, one class per kind
// of security. Every cell shows the text stored under its key in the
// quotation record's field map; a few take a text colour from it too.
// Layout 0 fills a grid of three columns, any other one column.
#include <QMap>
#include <QVariant>
#include <QVector>
#include <QWidget>

class QGridLayout;
class QLabel;

class CDailyTableCellWidget : public QWidget
{
    Q_OBJECT
public:
    explicit CDailyTableCellWidget(const QString& label, QWidget* parent = nullptr);

    void setLabelText(const QString& text);
    void setValueText(const QString& text);
    void setValueColor(const QColor& color);
    void setValueAlignment(Qt::Alignment alignment);
    void clearData();

    QLabel* describeLabel() const { return m_describeLabel; }
    QLabel* valueLabel() const { return m_valueLabel; }
    bool colourSet() const { return m_colourSet; }

private:
    QLabel* m_describeLabel = nullptr;
    QLabel* m_valueLabel = nullptr;
    bool m_colourSet = false;
};

// One cell of a class: its label (source text in the class's translation
// context), the key of its value and, for coloured cells, of its colour.
struct DailyCellSpec
{
    const char* label;
    int key;
    int colourKey = -1;
};

class CDailyTableBase : public QWidget
{
public:
    explicit CDailyTableBase(QWidget* parent = nullptr);

    void createCells(const QStringList& labels, int layout);
    void setData(const QMap<int, QVariant>& values);
    void clearData();
    void setCellText(int cell, int key);
    void setCellColor(int cell, int key);
    void setCellLabels(const QStringList& labels);

    const QVector<CDailyTableCellWidget*>& cells() const { return m_cells; }
    QGridLayout* grid() const { return m_grid; }

    virtual void refreshValues() = 0;
    virtual void retranslateLabels() = 0;

protected:
    QVector<CDailyTableCellWidget*> m_cells;
    QGridLayout* m_grid = nullptr;
    QMap<int, QVariant> m_values;
};

// The shared body of the six classes: the cell list of the layout, written
// and re-translated in the class's own context.
class CDailyTableSpecBase : public CDailyTableBase
{
public:
    const QVector<DailyCellSpec>& specs() const { return m_specs; }
    void refreshValues() override;
    void retranslateLabels() override;

protected:
    CDailyTableSpecBase(QWidget* parent, const char* context, QVector<DailyCellSpec> specs, int layout);
    QStringList translatedLabels() const;

    const char* m_context;
    QVector<DailyCellSpec> m_specs;
};

class CDailyTableWidget : public CDailyTableSpecBase
{
    Q_OBJECT
public:
    explicit CDailyTableWidget(QWidget* parent = nullptr, int layout = 0);
    int mode() const { return m_mode; }

private:
    int m_mode = 0;
};

class CFutureDailyTableWidget : public CDailyTableSpecBase
{
    Q_OBJECT
public:
    explicit CFutureDailyTableWidget(QWidget* parent = nullptr, int layout = 0);
    int mode() const { return m_mode; }

private:
    int m_mode = 0;
};

class CWarrantDailyQuotView : public CDailyTableSpecBase
{
    Q_OBJECT
public:
    explicit CWarrantDailyQuotView(QWidget* parent = nullptr, int layout = 0);
    int mode() const { return m_mode; }

private:
    int m_mode = 0;
};

class CInlineWarrantDailyQuotView : public CDailyTableSpecBase
{
    Q_OBJECT
public:
    explicit CInlineWarrantDailyQuotView(QWidget* parent = nullptr, int layout = 0);
    int mode() const { return m_mode; }

private:
    int m_mode = 0;
};

class CBBCDailyQuotView : public CDailyTableSpecBase
{
    Q_OBJECT
public:
    explicit CBBCDailyQuotView(QWidget* parent = nullptr, int layout = 0);
    int mode() const { return m_mode; }

private:
    int m_mode = 0;
};

// Indexes have the same six cells in both layouts.
class CIndexDailyTableWidget : public CDailyTableSpecBase
{
    Q_OBJECT
public:
    explicit CIndexDailyTableWidget(QWidget* parent = nullptr, int layout = 0);
};

// The class for a record's security type in the quote panels.
CDailyTableBase* createDailyTableForType(int securityType, QWidget* parent, int layout);

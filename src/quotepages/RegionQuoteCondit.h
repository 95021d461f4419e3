#pragma once
// The filter panels of the futures lists, one per region. A panel shows up
// to three rows of check boxes (exchanges, product types, currencies), each
// with a select-all button; every click of the user becomes one filter
// record, which the panel keeps and emits. The panels differ only in their
// rows and codes, so one base builds them from a per-region description.
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QWidget>

#include "QuoteDisplayRecords.h"

class CCheckBox;
class QHBoxLayout;
class QLabel;
class QPushButton;

// The product-type codes the futures filters know.
namespace QuoteFilterTypeCode {
inline const QString UsCurrency = QStringLiteral("031001");
inline const QString UsIndex = QStringLiteral("031002");
inline const QString UsRate = QStringLiteral("031003");
inline const QString UsEnergy = QStringLiteral("031004");
inline const QString UsCrops = QStringLiteral("031005");
inline const QString UsMetal = QStringLiteral("031006");
inline const QString UsDigitalCurrency = QStringLiteral("031007");
inline const QString HkCurrency = QStringLiteral("032001");
inline const QString HkIndex = QStringLiteral("032002");
inline const QString CnIndex = QStringLiteral("033002");
inline const QString CnEnergy = QStringLiteral("033004");
inline const QString CnCrops = QStringLiteral("033005");
inline const QString CnMetal = QStringLiteral("033006");
} // namespace QuoteFilterTypeCode

using QuoteFilterMap = QMap<ProducMaster::ERegionId, quotModel::FilterStruct>;

class CRegionQuoteCondit : public QWidget
{
    Q_OBJECT
public:
    enum RowKind : int { ExchangeRow = 0, TypeRow = 1, CurrencyRow = 2 };

    struct BoxSpec
    {
        const char* text;
        QString code;
        const char* objectName;
        int minWidth;
        int maxWidth; // 0: no maximum
    };
    struct RowSpec
    {
        RowKind kind;
        const char* label;
        const char* layoutName;
        const char* labelName;
        QList<BoxSpec> boxes;
        bool codeOrder = false; // the record lists the row's codes sorted, not as shown
    };
    struct PanelSpec
    {
        const char* context; // class name: translation context
        int regionId;
        QString regionCode;
        QList<RowSpec> rows;
        QString fixedExchange;
        QString fixedCurrency;
        QSize initialSize;
        int spacerWidth;
        const char* rootLayoutName;
    };

    ~CRegionQuoteCondit() override;

    void setFilterData(const QuoteFilterMap& filterData);
    void getViewParam(QJsonObject& json) const;

    int regionId() const { return m_spec.regionId; }
    QString regionCode() const { return m_spec.regionCode; }
    const quotModel::FilterStruct& heldRecord() const { return m_record; }
    bool rowFlag(RowKind kind) const { return m_flags.value(kind, true); }
    // For the tests: the boxes of a row in display order, its button.
    QList<CCheckBox*> boxes(RowKind kind) const;
    QPushButton* selectAllButton(RowKind kind) const;

signals:
    void ConditDataSignals(quotModel::FilterStruct varFilterData);

public slots:
    void conditDataProcessSlot(bool ignored = false);
    void onExchSelectAllBtnClicked();
    void onTypeSelectAllBtnClicked();
    void onCurrencySelectAllBtnClicked();

protected:
    CRegionQuoteCondit(PanelSpec spec, QWidget* parent);
    void changeEvent(QEvent* event) override;

private:
    struct Row
    {
        RowSpec spec;
        QLabel* label = nullptr;
        QPushButton* button = nullptr;
        QHBoxLayout* layout = nullptr;
        QList<CCheckBox*> boxes;
    };

    void selectAll(RowKind kind);
    void retranslateUi();
    void updateButtonText(const Row& row);
    QString tr2(const char* text) const;
    QStringList* listOf(quotModel::FilterStruct& record, RowKind kind) const;
    const QStringList& listOf(const quotModel::FilterStruct& record, RowKind kind) const;
    Row* row(RowKind kind);
    const Row* row(RowKind kind) const;

    PanelSpec m_spec;
    QList<Row> m_rows;
    bool m_select = true;
    QMap<int, bool> m_flags;
    quotModel::FilterStruct m_record;
    bool m_hasRecord = false; // taken from a map or built by a click
};

class CUSQuoteCondit : public CRegionQuoteCondit
{
    Q_OBJECT
public:
    explicit CUSQuoteCondit(QWidget* parent = nullptr);
};

class CHKQuoteCondit : public CRegionQuoteCondit
{
    Q_OBJECT
public:
    explicit CHKQuoteCondit(QWidget* parent = nullptr);
};

class CSGXQuoteCondit : public CRegionQuoteCondit
{
    Q_OBJECT
public:
    explicit CSGXQuoteCondit(QWidget* parent = nullptr);
};

class CCNQuoteCondit : public CRegionQuoteCondit
{
    Q_OBJECT
public:
    explicit CCNQuoteCondit(QWidget* parent = nullptr);
};

#pragma once
// The static facts of one contract in a small frameless dialog, opened from
// the symbol header's details button and the quote view's contract button.
// The rows, their wrapping and refill are the quote column's contract table;
// the dialog adds its own captions, fixed columns and a height that follows
// the rows the record's settlement kind shows.
#include <QMap>

#include "BaseConfig.h"
#include "CommonDialog.h"
#include "QuoteDisplayRecords.h"

class CContractInfo;
class QTableWidget;

class CContractinDiglog : public CommonDialog
{
    Q_OBJECT
public:
    explicit CContractinDiglog(QWidget* parent = nullptr);
    ~CContractinDiglog() override;

    void updateContractInfo(const QuotationDisplayData& record);

    QTableWidget* table() const;
    QString valueText(int row) const;
    QString captionText(int row) const;

    static constexpr int kRowHeight = 25;

signals:
    // From the destructor: owners forget their pointer.
    void dialogCloseSignal();

public slots:
    void on_themeChanged(BaseConfig::ThemesType themesType);

protected:
    void changeEvent(QEvent* event) override;

private:
    void initRowLabels();
    void setActive(bool active);

    QMap<int, QString> m_rowLabels;
    CContractInfo* m_info = nullptr;
};

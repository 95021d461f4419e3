#pragma once
// The duration and open/close selectors of order entry.
#include <QList>
#include <QWidget>

#include "SecurityInfo.h"

class QLabel;
class CCommonComboBox;

class OrderDuraComboBox : public QWidget
{
    Q_OBJECT
public:
    explicit OrderDuraComboBox(QWidget* parent = nullptr);

    void updateItems(int orderType, const market_quote::SecurityInfo& security, bool keepIndex);
    uint8_t getDuration() const;
    CCommonComboBox* comboBox() const { return m_comboBox; }

    // The exchange class 'A' to 'G' a security falls in.
    static char exchangeClass(const market_quote::SecurityInfo& security);
    // The durations offered for an order type and security, and the enabled
    // state they set: 1 enabled, 0 disabled, -1 left as it was.
    static QList<uint8_t> durationsFor(int orderType, const market_quote::SecurityInfo& security, int* enabled);
    static QString durationText(uint8_t code);

signals:
    void currentIndexChange(int index);

public slots:
    void onCurentIndexChange(int index);

protected:
    void changeEvent(QEvent* event) override;

private:
    QLabel* m_label = nullptr;
    CCommonComboBox* m_comboBox = nullptr;
    // Codes of the items in order: texts alone cannot be mapped back once
    // the language changed.
    QList<uint8_t> m_codes;
};

class OpenClosePositionBox : public QWidget
{
    Q_OBJECT
public:
    explicit OpenClosePositionBox(QWidget* parent = nullptr);

    uint8_t getOpenCloseType() const;
    void setCurrentIndex(int index);
    // The item text of an open/close code (0, 1, 2, 4), as a confirmation
    // row shows it; empty for any other code.
    static QString openCloseText(int code);
    CCommonComboBox* comboBox() const { return m_comboBox; }

protected:
    void changeEvent(QEvent* event) override;

private:
    void insertItems();

    QLabel* m_label = nullptr;
    CCommonComboBox* m_comboBox = nullptr;
};

/*
 * Two labelled drop-downs for order entry, one for an order's duration and one for opening or
 * closing a position. The duration selector sorts a security into a class letter, derives from it
 * and the order type the durations on offer, and refills its box from them. Its m_codes runs
 * parallel to the box's rows, so the chosen code is read by index. The open/close selector has a
 * fixed list and finds its code by comparing the shown text with the translated table. On a
 * language change both renew their texts and keep the selected row.
 */
#include "OrderSelectors.h"

#include <QCoreApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QSpacerItem>

#include "CommonComboBox.h"
#include "ExchangeRules.h"

namespace {

// The selectors' labels are 30 to 60 wide by design; a text wider than that
// in the font shown (the design's 60 was measured for a narrower face) gets
// the width it needs instead of being cut.
constexpr int kLabelMaxWidth = 60;

// The maximum is the larger of 60 and the text plus margins: with no margins, a 45 px text leaves
// 60 and a 72 px text gives 72. It is measured in the font the label has at the call, so it has to
// be called again for each new text.
void setLabelText(QLabel* label, const QString& text)
{
    label->setText(text);
    label->setMaximumWidth(qMax(kLabelMaxWidth, label->fontMetrics().horizontalAdvance(text)
                                                    + 2 * label->margin() + label->contentsMargins().left()
                                                    + label->contentsMargins().right()));
}

// Indexed by duration code, so the order must match the enum below. The macro only marks the texts
// for translation; durationText() translates them when they are shown.
const char* const kDurations[] = {QT_TRANSLATE_NOOP("OrderDuraComboBox", "Day"),
                                  QT_TRANSLATE_NOOP("OrderDuraComboBox", "GTC"),
                                  QT_TRANSLATE_NOOP("OrderDuraComboBox", "GTD"),
                                  QT_TRANSLATE_NOOP("OrderDuraComboBox", "FAK"),
                                  QT_TRANSLATE_NOOP("OrderDuraComboBox", "FOK")};

const char* const kOpenClose[] = {QT_TRANSLATE_NOOP("OpenClosePositionBox", "Auto"),
                                  QT_TRANSLATE_NOOP("OpenClosePositionBox", "Open position"),
                                  QT_TRANSLATE_NOOP("OpenClosePositionBox", "Close position"),
                                  QT_TRANSLATE_NOOP("OpenClosePositionBox", "Close today position")};
// Parallel to kOpenClose, row by row. The codes are not the row numbers: the last row, 3, has code
// 4.
const uint8_t kOpenCloseCodes[] = {0, 1, 2, 4};

// Must stay without gaps from Day to FOK: the constructor loops over this range and durationText()
// uses FOK as its upper bound.
enum : uint8_t { Day = 0, GTC = 1, GTD = 2, FAK = 3, FOK = 4 };

} // namespace

OrderDuraComboBox::OrderDuraComboBox(QWidget* parent) : QWidget(parent)
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("OrderDuraComboBox"));
    resize(282, 28);
    setWindowTitle(tr("Form"));
    auto* layout = new QHBoxLayout(this);
    layout->setObjectName(QStringLiteral("horizontalLayout"));
    layout->setSpacing(1);
    layout->setContentsMargins(0, 0, 0, 0);
    m_label = new QLabel(this);
    m_label->setObjectName(QStringLiteral("m_label"));
    m_label->setMinimumSize(30, 24);
    setLabelText(m_label, tr("Period"));
    auto* placeholder = new QWidget(this);
    placeholder->setObjectName(QStringLiteral("widget"));
    m_comboBox = new CCommonComboBox(this);
    m_comboBox->setObjectName(QStringLiteral("m_comboBox"));
    m_comboBox->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_comboBox->setFixedHeight(28);
    layout->addWidget(m_label);
    layout->addWidget(placeholder);
    layout->addWidget(m_comboBox);
    layout->addItem(new QSpacerItem(25, 20, QSizePolicy::Fixed, QSizePolicy::Minimum));
    // All five durations are offered until updateItems() narrows them to a security and order
    // type.
    for (uint8_t code = Day; code <= FOK; ++code) {
        m_comboBox->addItem(durationText(code));
        m_codes.append(code);
    }
    // A QWidget subclass without a paintEvent() of its own paints a style sheet background only
    // with this attribute.
    setAttribute(Qt::WA_StyledBackground);
    // Connected after the filling, because adding the first item to an empty box changes the
    // current index and would signal.
    connect(m_comboBox, qOverload<int>(&QComboBox::currentIndexChanged), this, &OrderDuraComboBox::onCurentIndexChange);
}

QString OrderDuraComboBox::durationText(uint8_t code)
{
    return code <= FOK ? QCoreApplication::translate("OrderDuraComboBox", kDurations[code]) : QString();
}

// The letter is only a key for the switch in durationsFor(). The tests run in order and the first
// match wins; a SEHK security whose type is in neither list below gets 'G' at once, as does a
// security that no test matches.
char OrderDuraComboBox::exchangeClass(const market_quote::SecurityInfo& s)
{
    const QString& ex = s.exchange;
    const int type = s.prod_type;
    if (isSEHKSecurity(ex, type)) {
        if (type == 1 || type == 7)
            return 'A';
        if (type == 4 || type == 6 || type == 8 || type == 9)
            return 'B';
        return 'G';
    }
    if (isUSSecurity(ex, type))
        return 'C';
    if (isHKFEFutures(ex, type) || isHKFEOption(ex, type) || isSGXFutures(ex, type) || isUSFutures(ex, type))
        return 'D';
    if (isCNFutures(ex, type))
        return 'E';
    if (isICEFutures(ex, type))
        return 'F';
    return 'G';
}

// Gives the durations on offer and, through enabled, what to do with the box: 1 opens it for
// choice, 0 locks it, -1 leaves its state alone. A pair that no branch names, such as class 'C'
// with order type 1, yields an empty list and -1. For class 'D', order type 0 and two legs the
// result is Day, FAK, FOK and 1.
QList<uint8_t> OrderDuraComboBox::durationsFor(int orderType, const market_quote::SecurityInfo& s, int* enabled)
{
    const char cls = exchangeClass(s);
    const bool combo = s.leg_count > 1;
    int state = -1;
    QList<uint8_t> items;
    auto set = [&](QList<uint8_t> list, int on) {
        items = std::move(list);
        state = on;
    };
    if (cls == 'G') {
        set({Day}, -1);
    } else {
        // The trigger family (3 to 6 and OCO) shares one row.
        const bool triggerRow = (orderType >= 3 && orderType <= 6) || orderType == 11;
        switch (cls) {
        case 'A':
        case 'B':
            // Classes 'A' and 'B' differ only for order types 1 and 10: 'A' gives a locked Day,
            // 'B' leaves the list empty and the state at -1.
            if (orderType == 0 || orderType == 2 || triggerRow || orderType == 9)
                set({Day}, 0);
            else if (orderType == 1 || orderType == 10)
                cls == 'A' ? set({Day}, 0) : void();
            else if (orderType == 8 || orderType == 12)
                set({Day, FAK, FOK}, 1);
            break;
        case 'C':
            if (orderType == 0)
                set({Day, GTC, GTD, FAK}, 1);
            else if (orderType == 2)
                set({Day}, 0);
            else if (triggerRow || orderType == 12)
                set({Day, GTC, GTD}, 1);
            break;
        case 'D':
            // More than one leg takes GTC and GTD away, here and in the trigger row below, where
            // only Day remains.
            if (orderType == 0)
                combo ? set({Day, FAK, FOK}, 1) : set({Day, GTC, GTD, FAK, FOK}, 1);
            else if (orderType == 1 || orderType == 2 || orderType == 7)
                set({Day}, 0);
            else if (triggerRow || orderType == 12)
                combo ? set({Day}, 1) : set({Day, GTC, GTD}, 1);
            break;
        case 'E':
            if (orderType == 0 || orderType == 12)
                set({Day, FAK, FOK}, 1);
            else if (orderType == 2 || orderType == 7)
                set({Day}, 0);
            else if (triggerRow)
                set({Day}, 1);
            break;
        case 'F':
            // Unlike class 'E', order type 12 gets only a locked Day here, and order type 1 has a
            // row.
            if (orderType == 0)
                set({Day, FAK, FOK}, 1);
            else if (orderType == 1 || orderType == 2 || orderType == 7 || orderType == 12)
                set({Day}, 0);
            else if (triggerRow)
                set({Day}, 1);
            break;
        default:
            break;
        }
    }
    if (enabled)
        *enabled = state;
    return items;
}

void OrderDuraComboBox::updateItems(int orderType, const market_quote::SecurityInfo& security, bool keepIndex)
{
    // Read before clear(), which empties the text and resets the index.
    const QString oldText = m_comboBox->currentText();
    const int oldIndex = m_comboBox->currentIndex();
    int enabled = -1;
    const QList<uint8_t> items = durationsFor(orderType, security, &enabled);
    m_comboBox->clear();
    m_codes.clear();
    for (uint8_t code : items) {
        // The first item added becomes current and signals before its code is in m_codes. A
        // listener that calls getDuration() at that moment gets its Day fallback, which agrees,
        // since every non-empty list from durationsFor() starts with Day.
        m_comboBox->addItem(durationText(code));
        m_codes.append(code);
    }
    if (enabled >= 0)
        m_comboBox->setEnabled(enabled == 1);
    // What is kept is the row number, not the duration. An old row 3 has no place in a list of
    // three, so nothing is selected then.
    if (keepIndex && !oldText.isEmpty())
        m_comboBox->setCurrentIndex(oldIndex < m_comboBox->count() ? oldIndex : -1);
    else
        m_comboBox->setCurrentIndex(m_comboBox->count() > 0 ? 0 : -1);
}

uint8_t OrderDuraComboBox::getDuration() const
{
    // Without a selection, as after an empty list, the answer is Day.
    const int index = m_comboBox->currentIndex();
    return index >= 0 && index < m_codes.size() ? m_codes.at(index) : uint8_t(Day);
}

void OrderDuraComboBox::onCurentIndexChange(int index)
{
    // Clearing the box reports -1; listeners hear only of real rows.
    if (index >= 0)
        emit currentIndexChange(index);
}

void OrderDuraComboBox::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange) {
        setWindowTitle(tr("Form"));
        setLabelText(m_label, tr("Period"));
        // Texts are replaced in place, so the selected row and m_codes stay valid.
        for (int i = 0; i < m_codes.size() && i < m_comboBox->count(); ++i)
            m_comboBox->setItemText(i, durationText(m_codes.at(i)));
    }
    QWidget::changeEvent(event);
}

OpenClosePositionBox::OpenClosePositionBox(QWidget* parent) : QWidget(parent)
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("OpenClosePositionBox"));
    resize(400, 24);
    setFixedHeight(24);
    setWindowTitle(tr("Form"));
    auto* layout = new QHBoxLayout(this);
    layout->setObjectName(QStringLiteral("horizontalLayout"));
    layout->setContentsMargins(0, 0, 0, 0);
    m_label = new QLabel(this);
    m_label->setObjectName(QStringLiteral("m_label"));
    m_label->setMinimumWidth(30);
    setLabelText(m_label, tr("OpenClose"));
    m_comboBox = new CCommonComboBox(this);
    m_comboBox->setObjectName(QStringLiteral("m_comboBox"));
    m_comboBox->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_comboBox->setFixedHeight(24);
    layout->addWidget(m_label);
    layout->addWidget(m_comboBox);
    layout->addItem(new QSpacerItem(20, 20, QSizePolicy::Fixed, QSizePolicy::Minimum));
    setAttribute(Qt::WA_StyledBackground);
    insertItems();
}

void OpenClosePositionBox::insertItems()
{
    // Rows follow kOpenClose, so a row number means the same entry after each refill.
    for (const char* text : kOpenClose)
        m_comboBox->addItem(tr(text));
}

uint8_t OpenClosePositionBox::getOpenCloseType() const
{
    // Relies on the items being in the language tr() uses now, which changeEvent() restores by
    // refilling. A text that matches no entry, as with nothing selected, gives 0, the code of
    // "Auto".
    const QString text = m_comboBox->currentText();
    for (int i = 0; i < 4; ++i)
        if (text == tr(kOpenClose[i]))
            return kOpenCloseCodes[i];
    return 0;
}

QString OpenClosePositionBox::openCloseText(int code)
{
    // Searches by code, not by row: 4 gives "Close today position", while 3 is in no row and gives
    // an empty string.
    for (int i = 0; i < 4; ++i)
        if (kOpenCloseCodes[i] == code)
            return tr(kOpenClose[i]);
    return QString();
}

void OpenClosePositionBox::setCurrentIndex(int index)
{
    if (index >= 0)
        m_comboBox->setCurrentIndex(index);
}

void OpenClosePositionBox::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange) {
        setWindowTitle(tr("Form"));
        setLabelText(m_label, tr("OpenClose"));
        // Saved before clear() and set again after the refill, which would otherwise leave the
        // first row selected.
        const int index = m_comboBox->currentIndex();
        m_comboBox->clear();
        insertItems();
        m_comboBox->setCurrentIndex(index);
    }
    QWidget::changeEvent(event);
}

/*
 * Builds the check box panels that filter the futures lists and turns their state into filter
 * records. The base constructor creates the widgets from a region's description; setFilterData
 * fills them from a map and connects the boxes. Clicks then run conditDataProcessSlot, which
 * rebuilds the record from the boxes, stores it and emits it. One flag per row steers the
 * select-all button and its text; the slot sets it to true while a box of the row is unticked.
 * getViewParam writes the held record as JSON.
 */
#include "RegionQuoteCondit.h"

#include <QCoreApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpacerItem>
#include <QVBoxLayout>

#include "CheckBox.h"

namespace {

using Box = CRegionQuoteCondit::BoxSpec;
using RowSpec = CRegionQuoteCondit::RowSpec;

const char* const kSelectAll = QT_TRANSLATE_NOOP("CUSQuoteCondit", "Select All");
const char* const kCancelAll = QT_TRANSLATE_NOOP("CUSQuoteCondit", "Cancel All");

// lupdate sees every panel's texts in its own context.
[[maybe_unused]] const char* const kContextTexts[] = {
    QT_TRANSLATE_NOOP("CUSQuoteCondit", "Exchange:"),  QT_TRANSLATE_NOOP("CUSQuoteCondit", "   Type:"),
    QT_TRANSLATE_NOOP("CUSQuoteCondit", "Currency:"),  QT_TRANSLATE_NOOP("CUSQuoteCondit", "Equity index"),
    QT_TRANSLATE_NOOP("CUSQuoteCondit", "Energy"),     QT_TRANSLATE_NOOP("CUSQuoteCondit", "Agricultural"),
    QT_TRANSLATE_NOOP("CUSQuoteCondit", "Metals"),     QT_TRANSLATE_NOOP("CUSQuoteCondit", "Intrest Rate"),
    QT_TRANSLATE_NOOP("CUSQuoteCondit", "DigitalCurrency"), QT_TRANSLATE_NOOP("CUSQuoteCondit", "Currency"),
    QT_TRANSLATE_NOOP("CUSQuoteCondit", "Form"),
    QT_TRANSLATE_NOOP("CHKQuoteCondit", "   Type:"),   QT_TRANSLATE_NOOP("CHKQuoteCondit", "Currency:"),
    QT_TRANSLATE_NOOP("CHKQuoteCondit", "Equity index"), QT_TRANSLATE_NOOP("CHKQuoteCondit", "Currency"),
    QT_TRANSLATE_NOOP("CHKQuoteCondit", "Select All"), QT_TRANSLATE_NOOP("CHKQuoteCondit", "Cancel All"),
    QT_TRANSLATE_NOOP("CHKQuoteCondit", "Form"),
    QT_TRANSLATE_NOOP("CSGXQuoteCondit", "   Type:"),  QT_TRANSLATE_NOOP("CSGXQuoteCondit", "Currency:"),
    QT_TRANSLATE_NOOP("CSGXQuoteCondit", "Equity index"), QT_TRANSLATE_NOOP("CSGXQuoteCondit", "Currency"),
    QT_TRANSLATE_NOOP("CSGXQuoteCondit", "Select All"), QT_TRANSLATE_NOOP("CSGXQuoteCondit", "Cancel All"),
    QT_TRANSLATE_NOOP("CSGXQuoteCondit", "Form"),
    QT_TRANSLATE_NOOP("CCNQuoteCondit", "Exchange:"),  QT_TRANSLATE_NOOP("CCNQuoteCondit", "   Type:"),
    QT_TRANSLATE_NOOP("CCNQuoteCondit", "Equity index"), QT_TRANSLATE_NOOP("CCNQuoteCondit", "Energy"),
    QT_TRANSLATE_NOOP("CCNQuoteCondit", "Agricultural"), QT_TRANSLATE_NOOP("CCNQuoteCondit", "Metals"),
    QT_TRANSLATE_NOOP("CCNQuoteCondit", "Select All"), QT_TRANSLATE_NOOP("CCNQuoteCondit", "Cancel All"),
    QT_TRANSLATE_NOOP("CCNQuoteCondit", "Form"),
};

} // namespace

// Creates a label, a button and the boxes for each described row. Of these the buttons alone are
// connected here; a box click yields no record until setFilterData has connected the boxes. The
// parameter is already moved into m_spec when the body runs, so the body must read m_spec. The
// description's char pointers are kept, not copied, and must outlive the panel, as string literals
// do.
CRegionQuoteCondit::CRegionQuoteCondit(PanelSpec spec, QWidget* parent) : QWidget(parent), m_spec(std::move(spec))
{
    setObjectName(QString::fromLatin1(m_spec.context));
    resize(m_spec.initialSize);

    auto* root = new QHBoxLayout(this);
    root->setObjectName(QString::fromLatin1(m_spec.rootLayoutName));
    root->setContentsMargins(0, 6, 0, 0);
    // Three separate columns, not a grid: a row lines up because each column gets one entry per
    // row, in the same order and at a similar height.
    auto* labels = new QVBoxLayout;
    auto* buttons = new QVBoxLayout;
    auto* rows = new QVBoxLayout;
    rows->setObjectName(QStringLiteral("verticalLayout_3"));
    root->addLayout(labels);
    root->addLayout(buttons);
    root->addLayout(rows);
    root->addItem(new QSpacerItem(m_spec.spacerWidth, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));

    for (const RowSpec& spec : m_spec.rows) {
        Row r;
        r.spec = spec;
        r.label = new QLabel(this);
        r.label->setMinimumSize(20, 20);
        r.label->setMaximumSize(70, 20);
        r.label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        labels->addWidget(r.label);
        r.button = new QPushButton(this);
        r.button->setMinimumSize(80, 20);
        r.button->setFocusPolicy(Qt::NoFocus);
        buttons->addWidget(r.button);
        r.layout = new QHBoxLayout;
        r.layout->setObjectName(QString::fromLatin1(spec.layoutName));
        for (const Box& box : spec.boxes) {
            auto* check = new CCheckBox(this);
            check->setObjectName(QString::fromLatin1(box.objectName));
            check->setMinimumSize(box.minWidth, 20);
            // A maximum of 0 limits the height alone, as for the USD box of the Hong Kong panel;
            // passing it on would set a real maximum width of 0.
            if (box.maxWidth > 0)
                check->setMaximumSize(box.maxWidth, 20);
            else
                check->setMaximumHeight(20);
            check->setChecked(false);
            r.layout->addWidget(check);
            r.boxes.append(check);
        }
        r.layout->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
        rows->addLayout(r.layout);
        m_flags.insert(spec.kind, true);
        m_rows.append(r);
    }
    retranslateUi();

    // The record before any map or click: nothing filled, no region.
    m_record.regionId.clear();
    m_record.select = false;
    m_record.exchangeSelect = m_record.currencySelect = m_record.typeSelect = false;
    m_record.selectedRegion = -1;

    for (const Row& r : m_rows) {
        switch (r.spec.kind) {
        case ExchangeRow:
            connect(r.button, &QPushButton::clicked, this, &CRegionQuoteCondit::onExchSelectAllBtnClicked);
            break;
        case TypeRow:
            connect(r.button, &QPushButton::clicked, this, &CRegionQuoteCondit::onTypeSelectAllBtnClicked);
            break;
        case CurrencyRow:
            connect(r.button, &QPushButton::clicked, this, &CRegionQuoteCondit::onCurrencySelectAllBtnClicked);
            break;
        }
        // Indexed by RowKind, so the order must follow the enum: 0 exchange, 1 type, 2 currency. A
        // new kind needs an entry here and a case in the switches.
        static const char* const buttonNames[] = {"exchSelect", "typeSelect", "currencySelect"};
        r.label->setObjectName(QString::fromLatin1(r.spec.labelName));
        r.button->setObjectName(QString::fromLatin1(buttonNames[r.spec.kind]));
        r.button->setCursor(Qt::PointingHandCursor);
    }
}

CRegionQuoteCondit::~CRegionQuoteCondit() = default;

// Looks the text up in the concrete panel's context; tr() would search under CRegionQuoteCondit,
// where the texts are not marked. A text without a translation, such as CME, comes back unchanged.
QString CRegionQuoteCondit::tr2(const char* text) const
{
    return QCoreApplication::translate(m_spec.context, text);
}

// Pairs boxes and their descriptions by index. It puts Cancel All on each button whatever the
// row's flag, so a caller that wants the text to match the flags must run updateButtonText
// afterwards.
void CRegionQuoteCondit::retranslateUi()
{
    setWindowTitle(tr2("Form"));
    for (Row& r : m_rows) {
        r.label->setText(tr2(r.spec.label));
        r.button->setText(tr2(kCancelAll));
        for (int i = 0; i < r.boxes.size(); ++i)
            r.boxes[i]->setText(tr2(r.spec.boxes.at(i).text));
    }
}

// The button names what its next press does: a true flag offers to tick the whole row, a false one
// to clear it.
void CRegionQuoteCondit::updateButtonText(const Row& r)
{
    r.button->setText(rowFlag(r.spec.kind) ? tr2(kSelectAll) : tr2(kCancelAll));
}

// Returns null when the region lacks the row, as with the exchange row of Hong Kong and Singapore.
// The pointer goes into m_rows and stays valid because that list is filled in the constructor and
// not resized later.
CRegionQuoteCondit::Row* CRegionQuoteCondit::row(RowKind kind)
{
    for (Row& r : m_rows)
        if (r.spec.kind == kind)
            return &r;
    return nullptr;
}

const CRegionQuoteCondit::Row* CRegionQuoteCondit::row(RowKind kind) const
{
    return const_cast<CRegionQuoteCondit*>(this)->row(kind);
}

QList<CCheckBox*> CRegionQuoteCondit::boxes(RowKind kind) const
{
    const Row* r = row(kind);
    return r ? r->boxes : QList<CCheckBox*>();
}

QPushButton* CRegionQuoteCondit::selectAllButton(RowKind kind) const
{
    const Row* r = row(kind);
    return r ? r->button : nullptr;
}

// Maps a row kind to its list in the record, so that code can loop over the rows. The pointer is
// valid as long as the record passed in.
QStringList* CRegionQuoteCondit::listOf(quotModel::FilterStruct& record, RowKind kind) const
{
    switch (kind) {
    case ExchangeRow: return &record.exchangeList;
    case TypeRow: return &record.typeList;
    case CurrencyRow: return &record.currencyList;
    }
    return nullptr;
}

// Dereferences at once, so the kind must be one of the enumerators; another value would give a
// null pointer.
const QStringList& CRegionQuoteCondit::listOf(const quotModel::FilterStruct& record, RowKind kind) const
{
    return *listOf(const_cast<quotModel::FilterStruct&>(record), kind);
}

// Rebuilds the whole record, whichever box was clicked, and therefore ignores the bool that
// clicked passes. With CME and CBOT ticked in the US exchange row the list is CME, CBOT; 2 of 4
// makes the flag true and the button reads Select All. With all four ticked the flag is false and
// it reads Cancel All.
void CRegionQuoteCondit::conditDataProcessSlot(bool)
{
    quotModel::FilterStruct record;
    record.regionId = m_spec.regionCode;
    record.select = m_select;
    record.selectedRegion = m_spec.regionId;
    // A missing exchange row keeps its flag, which stays true; the China
    // panel leaves the currency flag false.
    record.exchangeSelect = true;
    record.currencySelect = false;
    record.typeSelect = false;
    for (const Row& r : m_rows) {
        QStringList ticked;
        int count = 0;
        for (int i = 0; i < r.boxes.size(); ++i) {
            if (r.boxes.at(i)->isChecked()) {
                ticked << r.spec.boxes.at(i).code;
                ++count;
            }
        }
        // Codes are collected in display order. In the US type row, Equity index and Currency give
        // 031002, 031001, which the sort turns into 031001, 031002.
        if (r.spec.codeOrder)
            ticked.sort();
        *listOf(record, r.spec.kind) = ticked;
        // True also when nothing is ticked. The flag goes into m_flags for the button and into the
        // record for listeners and for saving.
        const bool flag = count != r.boxes.size();
        m_flags[r.spec.kind] = flag;
        switch (r.spec.kind) {
        case ExchangeRow: record.exchangeSelect = flag; break;
        case TypeRow: record.typeSelect = flag; break;
        case CurrencyRow: record.currencySelect = flag; break;
        }
    }
    // Regions without an exchange row get their one exchange here, HKFE or SGX; otherwise the list
    // would go out empty. China's currency, CNY, is filled in the same way below.
    if (!m_spec.fixedExchange.isEmpty())
        record.exchangeList = {m_spec.fixedExchange};
    if (!m_spec.fixedCurrency.isEmpty())
        record.currencyList = {m_spec.fixedCurrency};
    // Stored before the signal goes out, so a slot that calls heldRecord() during the emission
    // sees the new state.
    m_record = record;
    m_hasRecord = true;
    for (const Row& r : m_rows)
        updateButtonText(r);
    emit ConditDataSignals(record);
}

// Ticks the row if its flag is true, else clears it. setChecked does not emit clicked, so the
// boxes do not run the slot one by one; the call at the end sends a single record. With 2 of 4
// boxes ticked the flag is true: a press ticks all 4 and turns the flag false, and the next press
// clears them.
void CRegionQuoteCondit::selectAll(RowKind kind)
{
    Row* r = row(kind);
    if (!r)
        return;
    const bool tick = m_flags.value(kind, true);
    for (CCheckBox* box : r->boxes) {
        box->setChecked(tick);
        if (tick)
            box->show();
    }
    r->button->setText(tick ? tr2(kCancelAll) : tr2(kSelectAll));
    m_flags[kind] = !tick;
    conditDataProcessSlot();
}

void CRegionQuoteCondit::onExchSelectAllBtnClicked()
{
    selectAll(ExchangeRow);
}

void CRegionQuoteCondit::onTypeSelectAllBtnClicked()
{
    selectAll(TypeRow);
}

void CRegionQuoteCondit::onCurrencySelectAllBtnClicked()
{
    selectAll(CurrencyRow);
}

// Takes over this region's record without emitting ConditDataSignals. If the map has no entry for
// the region, the boxes, the record and the connections stay as they are. Box clicks produce
// records once a call has found an entry.
void CRegionQuoteCondit::setFilterData(const QuoteFilterMap& filterData)
{
    const auto it = filterData.constFind(static_cast<ProducMaster::ERegionId>(m_spec.regionId));
    if (it == filterData.cend())
        return;
    m_record = it.value();
    m_hasRecord = true;
    // The lasting effect of these two passes is that the boxes are visible; their ticks are set
    // anew from the record below.
    for (Row& r : m_rows) {
        for (CCheckBox* box : r.boxes) {
            box->setChecked(false);
            box->hide();
        }
        for (CCheckBox* box : r.boxes) {
            box->setChecked(true);
            box->show();
        }
    }
    // Disconnecting first keeps the connection single however often a map arrives. Otherwise a
    // second call would make one click emit two records.
    for (Row& r : m_rows)
        for (CCheckBox* box : r.boxes)
            disconnect(box, &QAbstractButton::clicked, this, &CRegionQuoteCondit::conditDataProcessSlot);
    for (Row& r : m_rows) {
        const QStringList& list = listOf(std::as_const(m_record), r.spec.kind);
        // Listed codes that no box carries are passed over here but stay in m_record until the
        // next click rebuilds it.
        for (int i = 0; i < r.boxes.size(); ++i)
            r.boxes[i]->setChecked(list.contains(r.spec.boxes.at(i).code));
        // The flags are taken from the record, not counted from the boxes; the next click recounts
        // them.
        switch (r.spec.kind) {
        case ExchangeRow: m_flags[ExchangeRow] = m_record.exchangeSelect; break;
        case TypeRow: m_flags[TypeRow] = m_record.typeSelect; break;
        case CurrencyRow: m_flags[CurrencyRow] = m_record.currencySelect; break;
        }
        updateButtonText(r);
    }
    for (Row& r : m_rows)
        for (CCheckBox* box : r.boxes)
            connect(box, &QAbstractButton::clicked, this, &CRegionQuoteCondit::conditDataProcessSlot);
}

// Stores the difference from a fully ticked panel: a row's flag is written when true, and a box,
// as false, when its code is not in the record. With HKD alone ticked for Hong Kong, CNY and USD
// are stored as false and HKD is absent. A reader must take a missing box as ticked.
void CRegionQuoteCondit::getViewParam(QJsonObject& json) const
{
    // Before a map or a click the panel holds nothing of the user's: writing
    // its empty record would store every box as unticked.
    if (!m_hasRecord)
        return;
    QJsonObject region;
    region.insert(QStringLiteral("Select"), m_record.select);
    // A flag without a row is no choice of the user: exchangeSelect is set to true even for Hong
    // Kong, so it is kept out of the JSON.
    const bool hasExchange = row(ExchangeRow) != nullptr;
    const bool hasCurrency = row(CurrencyRow) != nullptr;
    if (hasExchange && m_record.exchangeSelect)
        region.insert(QStringLiteral("ExchanegSelect"), true);
    if (m_record.typeSelect)
        region.insert(QStringLiteral("TypeSelect"), true);
    if (hasCurrency && m_record.currencySelect)
        region.insert(QStringLiteral("CurrencySelect"), true);
    for (const Row& r : m_rows) {
        const QStringList& list = listOf(m_record, r.spec.kind);
        for (const BoxSpec& box : r.spec.boxes)
            if (!list.contains(box.code))
                region.insert(box.code, false);
    }
    region.insert(QStringLiteral("RegionId"), m_spec.regionCode);
    // If several panels write into one json, the last one decides this key, while the region
    // objects stay apart under their own codes.
    json.insert(QStringLiteral("RegionId"), m_spec.regionCode);
    json.insert(m_spec.regionCode, region);
}

// The flags must be applied after retranslateUi; in the reverse order a partly ticked row would
// end up offering Cancel All.
void CRegionQuoteCondit::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange) {
        retranslateUi();
        for (const Row& r : m_rows)
            updateButtonText(r);
        return;
    }
    QWidget::changeEvent(event);
}

// ---- the four regions ----------------------------------------------------

namespace {

using namespace QuoteFilterTypeCode;

// The closing true is codeOrder: Currency is shown last but has the lowest code, 031001. The type
// rows of the other regions leave it false and send their codes as displayed.
RowSpec usTypeRow()
{
    return {CRegionQuoteCondit::TypeRow,
            "   Type:",
            "sectorCodeLayout",
            "lable",
            {{"Equity index", UsIndex, "m_IndexcheckBox", 60, 120},
             {"Energy", UsEnergy, "m_EnergycheckBox", 70, 80},
             {"Agricultural", UsCrops, "m_CropscheckBox", 60, 90},
             {"Metals", UsMetal, "m_MatelcheckBox", 60, 80},
             {"Intrest Rate", UsRate, "m_RatecheckBox", 60, 110},
             {"DigitalCurrency", UsDigitalCurrency, "m_DigitalCurrencycheckBox", 60, 120},
             {"Currency", UsCurrency, "m_CurrencycheckBox", 60, 90}},
            true};
}

} // namespace

// The one panel here with all three rows, so each list of its records comes from boxes.
CUSQuoteCondit::CUSQuoteCondit(QWidget* parent)
    : CRegionQuoteCondit({"CUSQuoteCondit",
                          ProducMaster::US,
                          QStringLiteral("US"),
                          {{ExchangeRow,
                            "Exchange:",
                            "ExchanhorizontalLayout",
                            "lable",
                            {{"CME", QStringLiteral("CME"), "m_CMEcheckBox", 60, 60},
                             {"COMEX", QStringLiteral("COMEX"), "m_CMEXcheckBox", 80, 80},
                             {"CBOT", QStringLiteral("CBOT"), "m_CBOTcheckBox", 60, 60},
                             {"NYMEX", QStringLiteral("NYMEX"), "m_NYMEXcheckBox", 80, 80}}},
                           usTypeRow(),
                           {CurrencyRow,
                            "Currency:",
                            "currencyLayout",
                            "lable",
                            {{"USD", QStringLiteral("USD"), "m_USDcheckBox", 60, 60},
                             {"JPY", QStringLiteral("JPY"), "m_JPYcheckBox", 60, 60}}}},
                          QString(),
                          QString(),
                          QSize(878, 86),
                          40,
                          "horizontalLayout"},
                         parent)
{
}

// Equal box texts do not mean equal codes: Equity index is 032002 here and 031002 in the US panel.
CHKQuoteCondit::CHKQuoteCondit(QWidget* parent)
    : CRegionQuoteCondit({"CHKQuoteCondit",
                          ProducMaster::HK,
                          QStringLiteral("HK"),
                          {{TypeRow,
                            "   Type:",
                            "sectorCodeLayout",
                            "typelabel",
                            {{"Equity index", HkIndex, "m_IndexcheckBox", 60, 120},
                             {"Currency", HkCurrency, "m_CurrencycheckBox", 60, 90}}},
                           {CurrencyRow,
                            "Currency:",
                            "currencyLayout",
                            "Currencylabel",
                            {{"CNY", QStringLiteral("CNY"), "m_CNYcheckBox", 60, 60},
                             {"HKD", QStringLiteral("HKD"), "m_HKDcheckBox", 60, 60},
                             {"USD", QStringLiteral("USD"), "m_USDCheckBox", 60, 0}}}},
                          QStringLiteral("HKFE"),
                          QString(),
                          QSize(774, 58),
                          306,
                          "horizontalLayout"},
                         parent)
{
}

// The type boxes use the US codes, but without sorting: with both ticked the record lists 031002,
// 031001, as displayed.
CSGXQuoteCondit::CSGXQuoteCondit(QWidget* parent)
    : CRegionQuoteCondit({"CSGXQuoteCondit",
                          ProducMaster::SG,
                          QStringLiteral("SG"),
                          {{TypeRow,
                            "   Type:",
                            "sectorCodeLayout",
                            "lable",
                            {{"Equity index", UsIndex, "m_IndexcheckBox", 60, 120},
                             {"Currency", UsCurrency, "m_CurrencycheckBox", 60, 120}}},
                           {CurrencyRow,
                            "Currency:",
                            "currencyLayout",
                            "lable",
                            {{"USD", QStringLiteral("USD"), "m_USDcheckBox", 60, 60},
                             {"JPY", QStringLiteral("JPY"), "m_JPYcheckBox", 60, 60},
                             {"CNY", QStringLiteral("CNY"), "m_CNYcheckBox", 60, 60}}}},
                          QStringLiteral("SGX"),
                          QString(),
                          QSize(470, 58),
                          135,
                          "horizontalLayout"},
                         parent)
{
}

// Without a currency row, its records carry a false currency flag. The type codes ascend in
// display order, 033002 to 033006, so they need no sorting.
CCNQuoteCondit::CCNQuoteCondit(QWidget* parent)
    : CRegionQuoteCondit({"CCNQuoteCondit",
                          ProducMaster::CN,
                          QStringLiteral("CN"),
                          {{ExchangeRow,
                            "Exchange:",
                            "ExchanhorizontalLayout",
                            "lable",
                            {{"CFFEX", QStringLiteral("CFFEX"), "m_CFFEXcheckBox", 60, 60},
                             {"DCE", QStringLiteral("DCE"), "m_DCEcheckBox", 60, 60},
                             {"SHFE", QStringLiteral("SHFE"), "m_SHFEcheckBox", 60, 60},
                             {"CZCE", QStringLiteral("CZCE"), "m_XZCEcheckBox", 60, 60}}},
                           {TypeRow,
                            "   Type:",
                            "sectorCodeLayout",
                            "lable",
                            {{"Equity index", CnIndex, "m_IndexcheckBox", 60, 120},
                             {"Energy", CnEnergy, "m_EnergycheckBox", 70, 80},
                             {"Agricultural", CnCrops, "m_CropscheckBox", 60, 90},
                             {"Metals", CnMetal, "m_MatelcheckBox", 60, 80}}}},
                          QString(),
                          QStringLiteral("CNY"),
                          QSize(579, 58),
                          38,
                          "horizontalLayout_3"},
                         parent)
{
}

/*
 * Lets the user set three order warnings: a future price deviation in percent, an option price
 * multiple and an order quantity, each with its own check box. The constructor fixes the spin box
 * ranges, loads the stored limits, tags the six inputs with a key and connects their signals last.
 * From then on two slots serve the six inputs: they read the key from the sender and write the new
 * value under TradeLimit in the staging file. Both spin box classes use the C locale, so the
 * staged text does not depend on the user's language.
 */
#include "TradeAlertSet.h"

#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QSpacerItem>
#include <QVBoxLayout>

#include "CheckBox.h"
#include "LoginDataManager.h"
#include "LogModule.h"
#include "LogThread.h"
#include "TempSystemSet.h"
#include "SettingsPageTools.h"

namespace {

// Name of the dynamic property that holds the last part of an input's staging key.
// initKeyProperties sets it and both slots read it.
const char kKeyProperty[] = "key";

} // namespace

KYDoubleSpinBox::KYDoubleSpinBox(QWidget* parent) : QDoubleSpinBox(parent)
{
    // Typed text is read in the C locale too: under a comma locale "2.5"
    // would otherwise become 25.
    setLocale(QLocale::c());
}

// Two places and no group separators: 0.5 shows as 0.50 and 1234.5 as 1234.50. The box parses its
// own text back, so this format must stay readable in the locale set by the constructor.
QString KYDoubleSpinBox::textFromValue(double value) const { return QString::number(value, 'f', 2); }

KYSpinBox::KYSpinBox(QWidget* parent) : QSpinBox(parent)
{
    setLocale(QLocale::c());
    // Qt's default maximum is 99, which would cut larger quantities; the option box is narrowed to
    // 10 later.
    setMaximum(1000);
}

// lineEdit() is protected in the spin box base, so the page needs this way in. The hint is visible
// while the field is empty.
void KYSpinBox::setPlaceholderText(const QString& text) { lineEdit()->setPlaceholderText(text); }

QString KYSpinBox::textFromValue(int value) const { return QString::number(value, 10); }

TradeAlertSet::TradeAlertSet(QWidget* parent, CLoginDataManager* store) : QWidget(parent)
{
    setObjectName(QStringLiteral("TradeAlertSet"));
    resize(416, 325);
    auto* outer = new QVBoxLayout(this);
    auto* grid = new QGridLayout();
    grid->setContentsMargins(6, 10, 0, 0);
    auto makeLabel = [this](const char* name) {
        auto* label = new QLabel(this);
        label->setObjectName(QLatin1String(name));
        return label;
    };
    auto makeBox = [this](const char* name) {
        auto* box = new CCheckBox(this);
        box->setObjectName(QLatin1String(name));
        box->setAutoFillBackground(true);
        box->setTristate(false);
        return box;
    };
    auto prepareSpin = [](QAbstractSpinBox* spin, const char* name) {
        spin->setObjectName(QLatin1String(name));
        spin->setMinimumHeight(30);
        // StrongFocus accepts Tab and click but not the wheel, so scrolling over a box does not
        // move the focus into it.
        spin->setFocusPolicy(Qt::StrongFocus);
    };
    lbFuturePrice = makeLabel("lbFuturePrice");
    chBoxFuturePrice = makeBox("chBoxFuturePrice");
    dsbFuturePrice = new KYDoubleSpinBox(this);
    prepareSpin(dsbFuturePrice, "dsbFuturePrice");
    lbFuturePricePercent = makeLabel("lbFuturePricePercent");
    lbOptionPrice = makeLabel("lbOptionPrice");
    chBoxOptionPrice = makeBox("chBoxOptionPrice");
    dsbOptionPrice = new KYSpinBox(this);
    prepareSpin(dsbOptionPrice, "dsbOptionPrice");
    lbOptionTimes = makeLabel("lbOptionTimes");
    lbQuantity = makeLabel("lbQuantity");
    chBoxQuantity = makeBox("chBoxQuantity");
    dsbQuantity = new KYSpinBox(this);
    prepareSpin(dsbQuantity, "dsbQuantity");

    // An alert takes two rows: the caption in an even row, then check box, spin box and unit in
    // the odd row below. The quantity alert has no unit.
    grid->addWidget(lbFuturePrice, 0, 0);
    grid->addWidget(chBoxFuturePrice, 1, 0);
    grid->addWidget(dsbFuturePrice, 1, 1);
    grid->addWidget(lbFuturePricePercent, 1, 2);
    grid->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum), 1, 3);
    grid->addWidget(lbOptionPrice, 2, 0);
    grid->addWidget(chBoxOptionPrice, 3, 0);
    grid->addWidget(dsbOptionPrice, 3, 1);
    grid->addWidget(lbOptionTimes, 3, 2);
    grid->addWidget(lbQuantity, 4, 0);
    grid->addWidget(chBoxQuantity, 5, 0);
    grid->addWidget(dsbQuantity, 5, 1);
    for (int row : {0, 2, 4})
        grid->setRowStretch(row, 1);
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);
    outer->addLayout(grid);
    outer->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));
    // Tab visits the three spin boxes first, then the check boxes in the order quantity, future,
    // option, which is not their order on screen.
    setTabOrder(dsbFuturePrice, dsbOptionPrice);
    setTabOrder(dsbOptionPrice, dsbQuantity);
    setTabOrder(dsbQuantity, chBoxQuantity);
    setTabOrder(chBoxQuantity, chBoxFuturePrice);
    setTabOrder(chBoxFuturePrice, chBoxOptionPrice);
    retranslateUi();

    // The ranges come before the values so that setValue clamps to them. The future box keeps Qt's
    // default maximum of 99.99: a stored 150 shows as 99.99.
    dsbFuturePrice->setMinimum(0.01);
    dsbOptionPrice->setMinimum(2);
    dsbOptionPrice->setMaximum(10);
    dsbQuantity->setMinimum(1);
    retranslateTips();

    // The stored texts are wire numbers: read without the locale; a text
    // that is no number reads as 0 and the box clamps it.
    const STTradeLimit limit = (store ? store : CLoginDataManager::instance())->getTradeLimit();
    dsbFuturePrice->setValue(limit.WarnPrice.toDouble());
    // toInt takes whole numbers, so an empty text or 2.5 gives 0 and the box shows 2, while a
    // stored 25 shows as 10. The clamped value is displayed but not staged, as no signal is
    // connected yet.
    dsbOptionPrice->setValue(limit.OptionWarnPrice.toInt());
    // Clamped to 1 to 1000: a stored 0 shows as 1 and 5000 as 1000.
    dsbQuantity->setValue(limit.WarnCount.toInt());
    chBoxFuturePrice->setChecked(limit.FutureNeedCheck);
    chBoxOptionPrice->setChecked(limit.OptionNeedCheck);
    chBoxQuantity->setChecked(limit.CountNeedCheck);

    // Has to come before the connections: without the property a slot would have no name to put
    // behind TradeLimit/.
    initKeyProperties();

    // Last, so showing the stored record stages nothing. Qt 6 has no
    // valueChanged(QString); textChanged carries the same text.
    connect(dsbFuturePrice, &QDoubleSpinBox::textChanged, this, &TradeAlertSet::onValueChanged);
    connect(dsbOptionPrice, &QSpinBox::textChanged, this, &TradeAlertSet::onValueChanged);
    connect(dsbQuantity, &QSpinBox::textChanged, this, &TradeAlertSet::onValueChanged);
    for (CCheckBox* box : {chBoxFuturePrice, chBoxOptionPrice, chBoxQuantity})
        connect(box, &QCheckBox::stateChanged, this, &TradeAlertSet::onCheckBoxStateChanged);
}

TradeAlertSet::~TradeAlertSet() = default;

// Inputs of one kind get a shared object name here, so a search by name can no longer tell them
// apart; the key property is what identifies an input.
void TradeAlertSet::initKeyProperties()
{
    for (CCheckBox* box : {chBoxFuturePrice, chBoxOptionPrice, chBoxQuantity})
        box->setObjectName(QStringLiteral("tradeInputClear"));
    dsbFuturePrice->setObjectName(QStringLiteral("dbspPrice"));
    dsbOptionPrice->setObjectName(QStringLiteral("dbspPrice"));
    dsbQuantity->setObjectName(QStringLiteral("dbspPrice"));
    for (QLabel* label : {lbFuturePrice, lbFuturePricePercent, lbOptionPrice, lbOptionTimes, lbQuantity})
        label->setObjectName(QStringLiteral("label"));

    // The keys repeat the STTradeLimit field names loaded in the constructor. Swapping two would
    // stage one limit under the name of another.
    dsbFuturePrice->setProperty(kKeyProperty, QStringLiteral("WarnPrice"));
    dsbOptionPrice->setProperty(kKeyProperty, QStringLiteral("OptionWarnPrice"));
    dsbQuantity->setProperty(kKeyProperty, QStringLiteral("WarnCount"));
    chBoxFuturePrice->setProperty(kKeyProperty, QStringLiteral("FutureNeedCheck"));
    chBoxOptionPrice->setProperty(kKeyProperty, QStringLiteral("OptionNeedCheck"));
    chBoxQuantity->setProperty(kKeyProperty, QStringLiteral("CountNeedCheck"));
}

void TradeAlertSet::retranslateUi()
{
    setWindowTitle(tr("Form"));
    lbFuturePrice->setText(tr("Future Price Alert"));
    chBoxFuturePrice->setText(tr("Order price alert:"));
    lbFuturePricePercent->setText(tr("%"));
    lbOptionPrice->setText(tr("Option Price Alert"));
    chBoxOptionPrice->setText(tr("Order price alert:"));
    lbOptionTimes->setText(tr("times"));
    lbQuantity->setText(tr("Order Quantity Alert"));
    chBoxQuantity->setText(tr("Order quantity alert:"));
}

void TradeAlertSet::retranslateTips()
{
    const QString priceTip = tr("Show alert msg when order price deviates from \nthe market price more than the set condition");
    chBoxFuturePrice->setToolTip(priceTip);
    chBoxOptionPrice->setToolTip(priceTip);
    chBoxQuantity->setToolTip(tr("Show alert msg when order quantity is more than \nthe set condition"));
    dsbOptionPrice->setPlaceholderText(tr("Between 2 and 10"));
}

void TradeAlertSet::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange) {
        retranslateUi();
        retranslateTips();
        update();
    }
    QWidget::changeEvent(event);
}

// With Qt's keyboard tracking at its default the signal arrives during typing: replacing 20 by 150
// in the quantity box stages 1, 15 and 150 in turn, and the last one stands.
void TradeAlertSet::onValueChanged(const QString& text)
{
    // sender() is null when the slot is called directly; there is then no key, and nothing is
    // written.
    QObject* from = sender();
    if (!from)
        return;
    const QString key = from->property(kKeyProperty).toString();
    LOG_INFO(LogModule::UI, QStringLiteral("[TradeAlertSet] %1 changed").arg(key));
    TempSystemSet::setValue(QStringLiteral("TradeLimit/%1").arg(key), text);
}

void TradeAlertSet::onCheckBoxStateChanged(int)
{
    auto* box = qobject_cast<QCheckBox*>(sender());
    if (!box)
        return;
    const QString key = box->property(kKeyProperty).toString();
    LOG_INFO(LogModule::UI, QStringLiteral("[TradeAlertSet] %1 CheckBoxState changed").arg(key));
    // QSettings saves a bool as true or false, unlike the 1 and 0 that setCheckState writes, so a
    // reader of this group has to accept those words.
    TempSystemSet::setValue(QStringLiteral("TradeLimit/%1").arg(key), box->isChecked());
}

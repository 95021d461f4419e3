/*
 * Builds the reminder settings as nested pages and stages each switch the user flips.
 * RemindersSetView holds the side bar and shows SoundSetBarView, whose two tabs swap the order and
 * the system check boxes; both levels leave the swapping to a SettingPageArea. The check box pages
 * read their starting values from the login data manager's view parameters 26 to 31 and connect
 * their slots afterwards, so loading stages nothing. Later changes go through TempSystemSet under
 * keys that start with "Reminders/". Each class sets its own texts again on a language change.
 */
#include "RemindersSetView.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "CheckBox.h"
#include "ConfirmView.h"
#include "LoginDataManager.h"
#include "LogModule.h"
#include "LogThread.h"
#include "TempSystemSet.h"

namespace {

// Creates a check box owned by parent and appends it to column, so the order of the calls is the
// order on screen.
CCheckBox* makeReminderBox(QWidget* parent, QVBoxLayout* column, const char* name)
{
    auto* box = new CCheckBox(parent);
    box->setObjectName(QLatin1String(name));
    // With two states only, stateChanged delivers Qt::Unchecked (0) or Qt::Checked (2), which the
    // slots below rely on.
    box->setTristate(false);
    box->setAutoFillBackground(true);
    column->addWidget(box);
    return box;
}

} // namespace

// ---------------------------------------------------------------- OrderSoundSetView

OrderSoundSetView::OrderSoundSetView(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("OrderSoundSetView"));
    resize(400, 300);
    QVBoxLayout* column = makeChoiceColumn(this);
    m_orderSubmit = makeReminderBox(this, column, "m_orderSubmit");
    m_orderFill = makeReminderBox(this, column, "m_orderFill");
    m_orderError = makeReminderBox(this, column, "m_orderError");
    // The stretch takes the spare height and keeps the boxes together at the top.
    column->addStretch(1);
    retranslateUi();

    // 0 unchecked, 1 checked, anything else left unchecked; before the
    // connections, so showing the store stages nothing.
    CLoginDataManager* store = CLoginDataManager::instance();
    const std::pair<CCheckBox*, int> rows[] = {{m_orderSubmit, 26}, {m_orderFill, 27}, {m_orderError, 28}};
    for (const auto& [box, id] : rows)
        showStoredFlag(box, store->getViewParam(id));
    connect(m_orderSubmit, &QCheckBox::stateChanged, this, &OrderSoundSetView::onOrderSubEnableChange);
    connect(m_orderFill, &QCheckBox::stateChanged, this, &OrderSoundSetView::onOrderFillEnableChange);
    connect(m_orderError, &QCheckBox::stateChanged, this, &OrderSoundSetView::onOrderErrorEnableChange);

    // These final names replace the ones given at creation and equal the key parts after
    // "Reminders/". Lookups and style sheet selectors must use them.
    m_orderFill->setObjectName(QStringLiteral("OrderFill"));
    m_orderError->setObjectName(QStringLiteral("OrderError"));
    m_orderSubmit->setObjectName(QStringLiteral("OrderSubmit"));
}

OrderSoundSetView::~OrderSoundSetView() = default;

void OrderSoundSetView::retranslateUi()
{
    setWindowTitle(tr("Form"));
    m_orderSubmit->setText(tr("Order reminders"));
    m_orderFill->setText(tr("Deal reminders"));
    m_orderError->setText(tr("Order error reminders"));
}

void OrderSoundSetView::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange) {
        retranslateUi();
        update();
    }
    // The base class sees the language change too, after the texts have been renewed.
    QWidget::changeEvent(event);
}

void OrderSoundSetView::onOrderSubEnableChange(int state)
{
    LOG_INFO(LogModule::UI, QStringLiteral("[OrderSoundSetView] OrderSubEnableChange clicked"));
    // The raw Qt state, 0 or 2, is handed to setCheckState(), as in the two slots below; the slots
    // of SystemSoundSetView build the text "0" or "1" themselves.
    TempSystemSet::setCheckState(QStringLiteral("Reminders/OrderSubmit"), state);
}

void OrderSoundSetView::onOrderFillEnableChange(int state)
{
    LOG_INFO(LogModule::UI, QStringLiteral("[OrderSoundSetView] rderFillEnableChange clicked"));
    TempSystemSet::setCheckState(QStringLiteral("Reminders/OrderFill"), state);
}

void OrderSoundSetView::onOrderErrorEnableChange(int state)
{
    LOG_INFO(LogModule::UI, QStringLiteral("[OrderSoundSetView] OrderErrorEnableChange clicked"));
    TempSystemSet::setCheckState(QStringLiteral("Reminders/OrderError"), state);
}

// ---------------------------------------------------------------- SystemSoundSetView

SystemSoundSetView::SystemSoundSetView(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("SystemSoundSetView"));
    resize(400, 300);
    QVBoxLayout* column = makeChoiceColumn(this);
    m_tradeServerCheckBox = makeReminderBox(this, column, "m_tradeServerCheckBox");
    m_quotServerCheckBox = makeReminderBox(this, column, "m_quotServerCheckBox");
    m_messageBusCheckBox = makeReminderBox(this, column, "m_messageBusCheckBox");
    column->addStretch(1);
    retranslateUi();

    CLoginDataManager* store = CLoginDataManager::instance();
    // Any nonzero value checks a box here. A stored 2 therefore shows as checked, whereas the
    // order page leaves its box unchecked for it. These calls must stay above the connections, or
    // a stored 1 would be staged as if the user had just set it.
    m_tradeServerCheckBox->setChecked(store->getViewParam(29) != 0);
    m_quotServerCheckBox->setChecked(store->getViewParam(30) != 0);
    m_messageBusCheckBox->setChecked(store->getViewParam(31) != 0);
    // No behaviour hangs on the message bus warning: never offered.
    m_messageBusCheckBox->hide();
    connect(m_tradeServerCheckBox, &QCheckBox::stateChanged, this,
            &SystemSoundSetView::onTradeServerReminderChanged);
    connect(m_quotServerCheckBox, &QCheckBox::stateChanged, this, &SystemSoundSetView::onQuotServerReminderChanged);
    // The hidden box stays connected, so a change made to it by code would still be staged.
    connect(m_messageBusCheckBox, &QCheckBox::stateChanged, this, &SystemSoundSetView::onMessageBusReminderChanged);
}

SystemSoundSetView::~SystemSoundSetView() = default;

void SystemSoundSetView::retranslateUi()
{
    setWindowTitle(tr("Form"));
    m_tradeServerCheckBox->setText(tr("Trade\u00a0Server\u00a0connect/disconnect\u00a0warning"));
    m_quotServerCheckBox->setText(tr("Quot\u00a0Server\u00a0connect/disconnect\u00a0warning"));
    m_messageBusCheckBox->setText(tr("Message\u00a0Bus\u00a0connect/disconnect\u00a0warning"));
}

void SystemSoundSetView::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
    QWidget::changeEvent(event);
}

void SystemSoundSetView::onTradeServerReminderChanged(int state)
{
    LOG_INFO(LogModule::UI, QStringLiteral("[SymtemSoundSetView] Trade Server clicked"));
    // Qt::Checked has the value 2, so the state cannot be written as it is: 2 becomes "1" and 0
    // becomes "0".
    TempSystemSet::setValue(QStringLiteral("Reminders/TradeServer"),
                       state == Qt::Checked ? QStringLiteral("1") : QStringLiteral("0"));
}

void SystemSoundSetView::onQuotServerReminderChanged(int state)
{
    LOG_INFO(LogModule::UI, QStringLiteral("[SymtemSoundSetView] Quote Server clicked"));
    TempSystemSet::setValue(QStringLiteral("Reminders/QuotServer"),
                       state == Qt::Checked ? QStringLiteral("1") : QStringLiteral("0"));
}

void SystemSoundSetView::onMessageBusReminderChanged(int state)
{
    LOG_INFO(LogModule::UI, QStringLiteral("[SymtemSoundSetView] Message Bus clicked"));
    // The user cannot reach the hidden box, so this write happens only when code changes its
    // state.
    TempSystemSet::setValue(QStringLiteral("Reminders/MessageBus"),
                       state == Qt::Checked ? QStringLiteral("1") : QStringLiteral("0"));
}

// ---------------------------------------------------------------- SoundSetBarView

SoundSetBarView::SoundSetBarView(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("SoundSetBarView"));
    // The callback creates both tab buttons inside the strip and returns them in display order. It
    // also sets the two member pointers, which retranslateUi() dereferences below, so the frame
    // has to be built before that call.
    const TabbedFrame frame = buildTabbedFrame(this, "m_soundSet", [this](QWidget* strip) {
        strip->setObjectName(QStringLiteral("widget"));
        m_orderReminderButton = new QPushButton(strip);
        m_orderReminderButton->setObjectName(QStringLiteral("m_orderReminderButton"));
        m_orderReminderButton->setMinimumWidth(170);
        m_orderReminderButton->setMaximumWidth(180);
        m_orderReminderButton->setFixedHeight(30);
        m_systemReminderButton = new QPushButton(strip);
        m_systemReminderButton->setObjectName(QStringLiteral("m_systemReminderButton"));
        // Unlike the order tab, which stays between 170 and 180 wide, this one has no upper limit
        // and can grow for a longer caption.
        m_systemReminderButton->setMinimumWidth(170);
        m_systemReminderButton->setFixedHeight(30);
        return QList<QPushButton*>{m_orderReminderButton, m_systemReminderButton};
    });
    m_tabStrip = frame.strip;
    m_soundSet = frame.pageArea;
    retranslateUi();

    // Both pages start without a parent. start() places the order page at once; the system page
    // stays parentless until its tab is first chosen, which is why the destructor has to deal with
    // it.
    m_orderSoundSet = new OrderSoundSetView();
    m_systemSoundSet = new SystemSoundSetView();
    // The slots use m_pages, which is created only below. User clicks arrive through the event
    // loop, and that does not run before the constructor has finished.
    connect(m_orderReminderButton, &QPushButton::clicked, this, &SoundSetBarView::on_orderReminderBtClicked);
    connect(m_systemReminderButton, &QPushButton::clicked, this, &SoundSetBarView::on_systemReminderBtClicked);
    m_pages = std::make_unique<SettingPageArea>(m_soundSet);
    m_pages->start(m_orderReminderButton, m_orderSoundSet);
    // The first selection is marked by hand; the click slots call nothing but switchTo().
    markSelectedWidget(m_orderReminderButton, true);
    markSelectedWidget(m_systemReminderButton, false);
}

// The order page is left out because its parent deletes it. The system page must go in this body,
// which runs before the QWidget destructor deletes the remaining children; that way a page that
// was shown is not deleted twice.
SoundSetBarView::~SoundSetBarView()
{
    // Shown or not: a child is taken out of its parent's list when deleted.
    delete m_systemSoundSet;
}

void SoundSetBarView::retranslateUi()
{
    setWindowTitle(tr("Form"));
    m_orderReminderButton->setText(tr("Order Reminder"));
    m_systemReminderButton->setText(tr("System Reminder"));
}

void SoundSetBarView::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange) {
        retranslateUi();
        update();
    }
    QWidget::changeEvent(event);
}

void SoundSetBarView::on_orderReminderBtClicked()
{
    LOG_INFO(LogModule::UI, QStringLiteral("[SoundSetBarView] OrderReminder button clicked"));
    m_pages->switchTo(m_orderReminderButton, m_orderSoundSet);
}

void SoundSetBarView::on_systemReminderBtClicked()
{
    LOG_INFO(LogModule::UI, QStringLiteral("[SoundSetBarView] SystemReminder button clicked"));
    // The first call gives the system page its place in the page area; until then it exists
    // without being shown, with its check boxes already loaded.
    m_pages->switchTo(m_systemReminderButton, m_systemSoundSet);
}

// ---------------------------------------------------------------- RemindersSetView

RemindersSetView::RemindersSetView(QWidget* parent) : SettingBarPage(parent)
{
    LOG_INFO(LogModule::UI, QStringLiteral("[RemindersSetView] Init RemindersSetView"));
    setObjectName(QStringLiteral("RemindersSetView"));
    QHBoxLayout* outer = makeBarPageRow(this);
    // The page and its side bar share the limit of 375, so neither can grow taller than the other
    // allows.
    setMaximumHeight(375);
    m_basicBar = new QWidget(this);
    m_basicBar->setObjectName(QStringLiteral("m_basicBar"));
    m_basicBar->setFixedWidth(150);
    m_basicBar->setMaximumHeight(375);
    QVBoxLayout* bar = makeBarColumn(m_basicBar, 0);
    m_btnSound = new QPushButton(m_basicBar);
    m_btnSound->setObjectName(QStringLiteral("m_btnSound"));
    m_btMargin = new QPushButton(m_basicBar);
    m_btMargin->setObjectName(QStringLiteral("m_btMargin"));
    // The buttons fill the full bar width of 150. They are not checkable: the selected look comes
    // from markSelectedWidget(), so isChecked() tells nothing about the page shown.
    for (QPushButton* b : {m_btnSound, m_btMargin}) {
        b->setFixedSize(150, 24);
        b->setCheckable(false);
        b->setCursor(Qt::PointingHandCursor);
        bar->addWidget(b);
    }
    bar->addStretch(1);
    outer->addWidget(m_basicBar);
    // The pane supplies the page area and the confirm view used below, so it has to exist before
    // relayConfirmView() and the SettingPageArea are set up.
    const SetPane pane = addSetPane(this, outer, "m_noticeSetWidget");
    m_setWidget = pane.setWidget;
    m_noticeSetWidget = pane.pageArea;
    m_confirmView = pane.confirmView;
    retranslateUi();
    setPageWindowAttributes();

    m_soundSetBar = new SoundSetBarView();
    relayConfirmView(m_confirmView);
    connect(m_btnSound, &QPushButton::clicked, this, &RemindersSetView::on_soundBtSetClicked);
    m_pages = std::make_unique<SettingPageArea>(m_noticeSetWidget);
    // Placing the sound bar gives it a Qt parent, so the destructor of this page does not delete
    // it.
    m_pages->start(m_btnSound, m_soundSetBar);

    // The final names drop the m_ prefix for the two buttons, the pane and the page area, while
    // the bar and the confirm view keep theirs. Selectors must follow this mix.
    m_basicBar->setObjectName(QStringLiteral("m_basicBar"));
    m_btnSound->setObjectName(QStringLiteral("btnSound"));
    m_btMargin->setObjectName(QStringLiteral("btMargin"));
    m_setWidget->setObjectName(QStringLiteral("setWidget"));
    m_noticeSetWidget->setObjectName(QStringLiteral("noticeSetWidget"));
    m_confirmView->setObjectName(QStringLiteral("m_confirmView"));
    markSelectedWidget(m_btnSound, true);
    // No margin-level page exists yet.
    m_btMargin->hide();
}

RemindersSetView::~RemindersSetView()
{
    LOG_INFO(LogModule::UI, QStringLiteral("[RemindersSetView] delete RemindersSetView"));
}

void RemindersSetView::retranslateUi()
{
    setWindowTitle(tr("Form"));
    // Both buttons need to exist by now, the hidden one included, since its caption is renewed as
    // well.
    m_btnSound->setText(tr("Sound"));
    m_btMargin->setText(tr("Margin Level"));
}

void RemindersSetView::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange) {
        retranslateUi();
        update();
    }
    QWidget::changeEvent(event);
}

void RemindersSetView::on_soundBtSetClicked()
{
    LOG_INFO(LogModule::UI, QStringLiteral("[RemindersSetView] Sound button clicked"));
    // The sound bar is the one page given to m_pages, so a click asks for the page that start()
    // has already put up.
    m_pages->switchTo(m_btnSound, m_soundSetBar);
}

/*
 * Lays out the page as a column of four buttons on the left and, on the right, an area for the
 * current sub-page above a confirm bar. The constructor creates all four sub-pages, then gives the
 * area to m_pages with General as the first page; from then on a button click reaches a slot,
 * which asks m_pages to switch. Several object names set while building are replaced at the end of
 * the constructor, so lookups by name must use the later ones.
 */
#include "BasicSetView.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPushButton>
#include <QSpacerItem>
#include <QVBoxLayout>

#include "ConfirmView.h"
#include "FontSetWidget.h"
#include "GeneralSetView.h"
#include "HotKeysSetView.h"
#include "LanguageSet.h"
#include "LogThread.h"
#include "SettingsPageTools.h"

BasicSetView::BasicSetView(QWidget* parent, CLoginDataManager* store, std::shared_ptr<CDialogRunner> runner)
    : SettingBarPage(parent)
{
    LOG_INFO(LogModule::UI, QStringLiteral("[BasicSetView] Init BasicSetView"));
    setObjectName(QStringLiteral("BasicSetView"));
    QHBoxLayout* outer = makeBarPageRow(this);
    setMaximumHeight(375);

    m_basicBar = new QWidget(this);
    m_basicBar->setObjectName(QStringLiteral("m_basicBar"));
    m_basicBar->setMaximumSize(150, 375);
    m_basicBar->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    QVBoxLayout* bar = makeBarColumn(m_basicBar, 1);
    auto addButton = [this, bar](const char* name) {
        auto* b = new QPushButton(m_basicBar);
        b->setObjectName(QLatin1String(name));
        b->setFixedSize(150, 24);
        bar->addWidget(b);
        return b;
    };
    m_btGernaral = addButton("m_btGernaral");
    m_btLanguage = addButton("m_btLanguage");
    m_btnFont = addButton("m_btnFont");
    m_btHotkeys = addButton("m_btHotkeys");
    // Takes up the spare height, so the buttons stay together at the top of the bar.
    bar->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));
    outer->addWidget(m_basicBar);

    m_SetWidegt = new QWidget(this);
    m_SetWidegt->setObjectName(QStringLiteral("m_SetWidegt"));
    auto* setLayout = new QVBoxLayout(m_SetWidegt);
    setLayout->setSpacing(0);
    setLayout->setContentsMargins(0, 0, 0, 0);
    auto* inner = new QVBoxLayout;
    inner->setSpacing(0);
    inner->setContentsMargins(0, 0, 0, 5);
    m_basicSetWidegt = new QWidget(m_SetWidegt);
    m_basicSetWidegt->setObjectName(QStringLiteral("m_basicSetWidegt"));
    m_confirmView = new ConfirmView(m_SetWidegt);
    m_confirmView->setObjectName(QStringLiteral("m_confirmView"));
    m_confirmView->setFixedHeight(50);
    inner->addWidget(m_basicSetWidegt);
    inner->addWidget(m_confirmView);
    setLayout->addLayout(inner);
    outer->addWidget(m_SetWidegt);
    retranslateUi();

    setPageWindowAttributes();

    m_generalSetView = new GeneralSetView(this);
    m_languageSet = new LanguageSet(nullptr);
    m_fontSetWidget = new FontSetWidget(nullptr);
    m_hotKeysSetView = new HotKeysSetView(nullptr, store);
    if (runner)
        m_hotKeysSetView->setDialogRunner(std::move(runner));

    // The slots use m_pages, which is created only further down; that works because no click is
    // delivered before the constructor has returned to the event loop.
    connect(m_btGernaral, &QPushButton::clicked, this, &BasicSetView::on_loginBtSetClicked);
    connect(m_btLanguage, &QPushButton::clicked, this, &BasicSetView::on_languageBtSetClicked);
    connect(m_btnFont, &QPushButton::clicked, this, &BasicSetView::on_fontBtSetClicked);
    connect(m_btHotkeys, &QPushButton::clicked, this, &BasicSetView::onHotketBtSetViewClicked);
    relayConfirmView(m_confirmView);

    m_pages = std::make_unique<SettingPageArea>(m_basicSetWidegt);
    m_pages->start(m_btGernaral, m_generalSetView);

    m_btGernaral->setObjectName(QStringLiteral("toolbtLogin"));
    markSelectedWidget(m_btGernaral, true);
    // These three end up with the same object name, so findChild cannot tell them apart by it; use
    // the member pointers.
    for (QPushButton* b : {m_btLanguage, m_btnFont, m_btHotkeys}) {
        b->setObjectName(QStringLiteral("toolbtLanguage"));
        markSelectedWidget(b, false);
    }
    m_basicSetWidegt->setObjectName(QStringLiteral("basicSetWidget"));
    setObjectName(QStringLiteral("basicSetMainWidget"));
    m_SetWidegt->setObjectName(QStringLiteral("setWidget"));
}

// Runs before QWidget's destructor deletes the children, so each page can still be asked for its
// parent here. A page that has one is left to it; General has one from the constructor on and is
// therefore not in the list.
BasicSetView::~BasicSetView()
{
    LOG_INFO(LogModule::UI, QStringLiteral("[BasicSetView] delete BasicSetView"));
    // Sub-pages never shown have no parent to delete them.
    for (QWidget* page : std::initializer_list<QWidget*>{m_languageSet, m_fontSetWidget, m_hotKeysSetView})
        if (!page->parent())
            delete page;
}

// Works even if the Hotkeys page was never opened, since the constructor creates it either way.
int BasicSetView::saveHotkeySettings()
{
    return m_hotKeysSetView->saveHotkeySettings();
}

QWidget* BasicSetView::currentSubPage() const
{
    return m_pages->currentPage();
}

void BasicSetView::retranslateUi()
{
    setWindowTitle(tr("Form"));
    m_btGernaral->setText(tr("General Settings"));
    m_btLanguage->setText(tr("Language Settings"));
    m_btnFont->setText(tr("Font settings"));
    m_btHotkeys->setText(tr("Hotkeys"));
}

void BasicSetView::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange) {
        retranslateUi();
        update();
        // Skips only the base handler: QWidget::event itself passes LanguageChange on to the child
        // widgets, so the confirm bar still gets it.
        return;
    }
    QWidget::changeEvent(event);
}

// Switches to the General page, in spite of the login in its name. This slot and the three below
// pass the clicked button together with its own sub-page; a further sub-page needs such a pair
// too, plus an entry in the destructor's list if it is created without a parent.
void BasicSetView::on_loginBtSetClicked()
{
    LOG_INFO(LogModule::UI, QStringLiteral("[BasicSetView] Gernaral button clicked"));
    m_pages->switchTo(m_btGernaral, m_generalSetView);
}

void BasicSetView::on_languageBtSetClicked()
{
    LOG_INFO(LogModule::UI, QStringLiteral("[BasicSetView] Language button clicked"));
    m_pages->switchTo(m_btLanguage, m_languageSet);
}

void BasicSetView::on_fontBtSetClicked()
{
    LOG_INFO(LogModule::UI, QStringLiteral("[BasicSetView] Font button clicked"));
    m_pages->switchTo(m_btnFont, m_fontSetWidget);
}

void BasicSetView::onHotketBtSetViewClicked()
{
    LOG_INFO(LogModule::UI, QStringLiteral("[ShortcutsSetView] HotkeySet button clicked"));
    m_pages->switchTo(m_btHotkeys, m_hotKeysSetView);
}

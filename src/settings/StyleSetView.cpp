/*
 * Builds the Appearance page: two sub-pages of radio buttons, one for the theme and one for the
 * quote colours, swapped in a single page area by two bar buttons. On construction a sub-page
 * reads its stored choice from CLoginDataManager and checks the matching button; after that a
 * toggle writes a short text code to the staging file through TempSystemSet and leaves the store
 * alone. The two sub-pages differ in one order of steps: the theme page connects its signals after
 * showing the stored choice, the colour page before. The outer page keeps both sub-pages for its
 * whole life and deletes them itself.
 */
#include "StyleSetView.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "ConfirmView.h"
#include "LoginDataManager.h"
#include "LogModule.h"
#include "LogThread.h"
#include "TempSystemSet.h"

namespace {

// All buttons of a sub-page share its parent: one checked at a time.
QRadioButton* makeChoice(QWidget* page, QVBoxLayout* column, const char* name)
{
    // Radio buttons exclude one another among siblings, so page has to be the direct parent: a
    // button placed in a nested widget would drop out of the group and could stay checked beside
    // another.
    auto* button = new QRadioButton(page);
    button->setObjectName(QLatin1String(name));
    column->addWidget(button);
    return button;
}

} // namespace

// ---------------------------------------------------------------- SkinSetView

SkinSetView::SkinSetView(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("SkinSetView"));
    resize(417, 325);
    QVBoxLayout* column = makeChoiceColumn(this);
    m_label = new QLabel(this);
    m_label->setObjectName(QStringLiteral("m_label"));
    m_label->setMaximumHeight(15);
    column->addWidget(m_label);
    m_radioBtDark = makeChoice(this, column, "m_radioBtDark");
    m_radioBtDarkBlu = makeChoice(this, column, "m_radioBtDarkBlu");
    m_radioBtLightBlue = makeChoice(this, column, "m_radioBtLightBlue");
    m_radioBtWhite = makeChoice(this, column, "m_radioBtWhite");
    for (QRadioButton* b : {m_radioBtDark, m_radioBtDarkBlu, m_radioBtLightBlue, m_radioBtWhite})
        b->setIconSize(QSize(18, 18));
    column->addStretch(1);
    // Has to follow the creation of the label and the four buttons, since retranslateUi
    // dereferences them.
    retranslateUi();

    for (QRadioButton* b : {m_radioBtDark, m_radioBtDarkBlu, m_radioBtLightBlue, m_radioBtWhite})
        b->setChecked(false);
    // The two blue themes have no style sheet of their own.
    m_radioBtDarkBlu->hide();
    m_radioBtLightBlue->hide();
    // The position in this table is the theme code and must agree with the text the slots write,
    // from 0 for Dark to 3 for White. Hidden buttons stay in the exclusive group, so a stored 1 or
    // 2 checks a button that is not visible and neither Dark nor White looks chosen.
    QRadioButton* const byTheme[] = {m_radioBtDark, m_radioBtDarkBlu, m_radioBtLightBlue, m_radioBtWhite};
    // The range test keeps the index inside the table: 3 checks White, while -1 or 4 leaves the
    // four buttons clear.
    const int theme = CLoginDataManager::instance()->getViewParam(10);
    if (theme >= 0 && theme <= 3)
        byTheme[theme]->setChecked(true);
    // After the stored theme is shown, so building stages nothing.
    connect(m_radioBtDark, &QRadioButton::toggled, this, &SkinSetView::onDarkSelcet);
    connect(m_radioBtDarkBlu, &QRadioButton::toggled, this, &SkinSetView::onDarkBluSelcet);
    connect(m_radioBtLightBlue, &QRadioButton::toggled, this, &SkinSetView::onLightBlueSelcet);
    connect(m_radioBtWhite, &QRadioButton::toggled, this, &SkinSetView::onWhiteSelcet);

    // From here on the widgets carry their final names, which are what #name selectors in a style
    // sheet and findChild will match.
    m_label->setObjectName(QStringLiteral("label"));
    m_radioBtDark->setObjectName(QStringLiteral("radioBtDark"));
    m_radioBtDarkBlu->setObjectName(QStringLiteral("radioBtDarkBlu"));
    m_radioBtLightBlue->setObjectName(QStringLiteral("radioBtLightBlue"));
    m_radioBtWhite->setObjectName(QStringLiteral("radioBtWhite"));
}

SkinSetView::~SkinSetView() = default;

// Runs from the constructor and again on a language change, so it sets texts and leaves the
// checked button alone, which may be a choice not yet confirmed. The English text is the lookup
// key of the translation: a string changed here needs the same change in the catalogue.
void SkinSetView::retranslateUi()
{
    setWindowTitle(tr("Form"));
    m_label->setText(tr("Skin settings:"));
    m_radioBtDark->setText(tr("Dark"));
    m_radioBtDarkBlu->setText(tr("Dark Bule"));
    m_radioBtLightBlue->setText(tr("Light Bule"));
    m_radioBtWhite->setText(tr("White"));
}

// Qt sends LanguageChange to parentless widgets as well as to children, so a sub-page that has not
// been shown yet is retranslated too.
void SkinSetView::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange) {
        retranslateUi();
        update();
    }
    QWidget::changeEvent(event);
}

// Each slot runs on both toggles of its button and writes its own code: a
// change of choice writes the old code, then the new one.
void SkinSetView::onDarkSelcet()
{
    LOG_INFO(LogModule::UI, QStringLiteral("[SkinSetView] DarkThems button clicked"));
    // Picking White while Dark is checked runs this slot first and writes 0, then onWhiteSelcet
    // writes 3 under the same key, so the file ends with 3.
    TempSystemSet::setValue(QStringLiteral("Skin/ThemsType"), QStringLiteral("0"));
}

void SkinSetView::onDarkBluSelcet()
{
    LOG_INFO(LogModule::UI, QStringLiteral("[SkinSetView] DarkBluSThems button clicked"));
    TempSystemSet::setValue(QStringLiteral("Skin/ThemsType"), QStringLiteral("1"));
}

// The button is hidden and cannot be clicked, but the slot still runs when a stored 2 had checked
// it and another theme is picked: the file gets 2, then the new code.
void SkinSetView::onLightBlueSelcet()
{
    LOG_INFO(LogModule::UI, QStringLiteral("[SkinSetView] LightBlue button clicked"));
    TempSystemSet::setValue(QStringLiteral("Skin/ThemsType"), QStringLiteral("2"));
}

// That the new code wins rests on Qt emitting toggled for the released button before the newly
// checked one.
void SkinSetView::onWhiteSelcet()
{
    LOG_INFO(LogModule::UI, QStringLiteral("[SkinSetView] WhiteThems button clicked"));
    TempSystemSet::setValue(QStringLiteral("Skin/ThemsType"), QStringLiteral("3"));
}

// ---------------------------------------------------------------- ColcorSetView

ColcorSetView::ColcorSetView(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("ColcorSetView"));
    resize(417, 325);
    QVBoxLayout* column = makeChoiceColumn(this);
    m_labelColor = new QLabel(this);
    m_labelColor->setObjectName(QStringLiteral("m_labelColor"));
    m_labelColor->setMaximumHeight(24);
    column->addWidget(m_labelColor);
    m_btGreenUp = makeChoice(this, column, "m_btGreenUp");
    m_btRedUp = makeChoice(this, column, "m_btRedUp");
    column->addStretch(1);
    retranslateUi();

    connect(m_btGreenUp, &QRadioButton::toggled, this, &ColcorSetView::onGreenUpRedDown);
    connect(m_btRedUp, &QRadioButton::toggled, this, &ColcorSetView::onRedUpGreenDown);
    // A new radio button is already unchecked, so these two calls emit nothing and stage nothing.
    m_btGreenUp->setChecked(false);
    m_btRedUp->setChecked(false);
    const int scheme = CLoginDataManager::instance()->getViewParam(11);
    // A stored 1 checks Green Up and stages 1, a stored 0 checks Red Up and stages 0; another
    // value leaves both buttons clear and the file untouched.
    if (scheme == 1)
        m_btGreenUp->setChecked(true);
    else if (scheme == 0)
        m_btRedUp->setChecked(true);

    m_labelColor->setObjectName(QStringLiteral("labelColor"));
    m_btGreenUp->setObjectName(QStringLiteral("btGreenUp"));
    m_btRedUp->setObjectName(QStringLiteral("btRedUp"));
}

ColcorSetView::~ColcorSetView() = default;

void ColcorSetView::retranslateUi()
{
    setWindowTitle(tr("Form"));
    m_labelColor->setText(tr("Quote Color:"));
    m_btGreenUp->setText(tr("Green Up/Red Down"));
    m_btRedUp->setText(tr("Red Up/Green Down"));
}

void ColcorSetView::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange) {
        retranslateUi();
        update();
    }
    QWidget::changeEvent(event);
}

// Runs when its button is checked and also when it is released. Going from Green Up to Red Up
// writes 1 here and then 0 in onRedUpGreenDown, and the later write stands.
void ColcorSetView::onGreenUpRedDown()
{
    LOG_INFO(LogModule::UI, QStringLiteral("[ColcorSetView] GreenUpRedDown button clicked"));
    TempSystemSet::setValue(QStringLiteral("QuoteColor/UpOrDownColor"), QStringLiteral("1"));
}

void ColcorSetView::onRedUpGreenDown()
{
    TempSystemSet::setValue(QStringLiteral("QuoteColor/UpOrDownColor"), QStringLiteral("0"));
}

// ---------------------------------------------------------------- StyleSetView

StyleSetView::StyleSetView(QWidget* parent) : SettingBarPage(parent)
{
    setObjectName(QStringLiteral("StyleSetView"));
    QHBoxLayout* outer = makeBarPageRow(this);
    setMaximumHeight(375);
    m_styleBarWidget = new QWidget(this);
    m_styleBarWidget->setObjectName(QStringLiteral("m_styleBarWidget"));
    m_styleBarWidget->setFixedWidth(150);
    m_styleBarWidget->setMaximumHeight(375);
    QVBoxLayout* bar = makeBarColumn(m_styleBarWidget, 0);
    m_toolBtSkin = new QPushButton(m_styleBarWidget);
    m_toolBtSkin->setObjectName(QStringLiteral("m_toolBtSkin"));
    m_toolBtSkin->setFixedSize(150, 24);
    m_toolBtColor = new QPushButton(m_styleBarWidget);
    m_toolBtColor->setObjectName(QStringLiteral("m_toolBtColor"));
    m_toolBtColor->setFixedWidth(150);
    m_toolBtColor->setMinimumHeight(24);
    m_toolBtColor->setMaximumHeight(35);
    for (QPushButton* b : {m_toolBtSkin, m_toolBtColor}) {
        b->setCursor(Qt::PointingHandCursor);
        bar->addWidget(b);
    }
    bar->addStretch(1);
    outer->addWidget(m_styleBarWidget);
    // The pane has to exist before relayConfirmView and SettingPageArea below, which take its
    // confirm view and its page area.
    const SetPane pane = addSetPane(this, outer, "m_styleSetWidget");
    m_setWidget = pane.setWidget;
    m_styleSetWidget = pane.pageArea;
    m_confirmView = pane.confirmView;
    retranslateUi();
    setPageWindowAttributes();

    m_colorSet = new ColcorSetView();
    m_skinSet = new SkinSetView();
    connect(m_toolBtSkin, &QPushButton::clicked, this, &StyleSetView::on_skinBtSetClicked);
    connect(m_toolBtColor, &QPushButton::clicked, this, &StyleSetView::on_colorBtSetClicked);
    relayConfirmView(m_confirmView);
    // The click slots dereference m_pages although they are connected before it is set; that works
    // because no click is delivered until the constructor has returned to the event loop.
    m_pages = std::make_unique<SettingPageArea>(m_styleSetWidget);
    // A button and its sub-page travel as a pair, here and in the two click slots; keep the pairs
    // the same.
    m_pages->start(m_toolBtSkin, m_skinSet);

    m_styleBarWidget->setObjectName(QStringLiteral("styleBarWidget"));
    m_toolBtSkin->setObjectName(QStringLiteral("toolBtSkin"));
    m_toolBtColor->setObjectName(QStringLiteral("toolBtColor"));
    m_setWidget->setObjectName(QStringLiteral("setWidget"));
    m_styleSetWidget->setObjectName(QStringLiteral("styleSetWidget"));
    m_confirmView->setObjectName(QStringLiteral("m_confirmView"));
    // Matches the sub-page started above: theme marked, colours not.
    markSelectedWidget(m_toolBtSkin, true);
    markSelectedWidget(m_toolBtColor, false);
}

// This body runs before m_pages and the QWidget base are destroyed, so both sub-pages are gone by
// the time those go.
StyleSetView::~StyleSetView()
{
    // A sub-page never shown has no parent; one shown is a child of the page
    // area, and deleting it first takes it out of the child list.
    delete m_colorSet;
    delete m_skinSet;
}

void StyleSetView::retranslateUi()
{
    setWindowTitle(tr("Form"));
    m_toolBtSkin->setText(tr("Skin Settings"));
    m_toolBtColor->setText(tr("Color Display"));
}

void StyleSetView::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange) {
        retranslateUi();
        update();
    }
    QWidget::changeEvent(event);
}

// Switching away and back returns the same sub-page object with its current choice, and what it
// staged stays in the file.
void StyleSetView::on_skinBtSetClicked()
{
    LOG_INFO(LogModule::UI, QStringLiteral("[StyleSetView] Skin button clicked"));
    m_pages->switchTo(m_toolBtSkin, m_skinSet);
}

void StyleSetView::on_colorBtSetClicked()
{
    LOG_INFO(LogModule::UI, QStringLiteral("[StyleSetView] ColorSet button clicked"));
    m_pages->switchTo(m_toolBtColor, m_colorSet);
}

/*
 * Lets the user pick one of three interface languages with radio buttons and stages the pick
 * through TempSystemSet. The constructor builds the buttons, checks the one that matches view
 * parameter 3 of the login data manager and connects the slots last, so showing the stored value
 * stages nothing. From then on a toggle writes its button's number as text under one shared key,
 * where the last write wins. A language change event sets the translatable texts again, while the
 * button captions stay as they are.
 */
#include "LanguageSet.h"

#include <QEvent>
#include <QLabel>
#include <QRadioButton>
#include <QSpacerItem>
#include <QVBoxLayout>

#include "LogThread.h"
#include "LoginDataManager.h"
#include "SettingsPageTools.h"
#include "TempSystemSet.h"

LanguageSet::LanguageSet(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("LanguageSet"));
    const SubPageFrame frame = buildSubPageFrame(this);
    QVBoxLayout* inner = frame.rows;
    m_label = frame.heading;
    auto addButton = [this, inner](const char* name) {
        auto* b = new QRadioButton(this);
        b->setObjectName(QLatin1String(name));
        inner->addWidget(b);
        return b;
    };
    m_btCH_EN = addButton("m_btCH_EN");
    m_btCH_HK = addButton("m_btCH_HK");
    m_btEnglish = addButton("m_btEnglish");
    inner->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));
    // The languages name themselves: never translated.
    m_btCH_EN->setText(QStringLiteral("简体中文"));
    m_btCH_HK->setText(QStringLiteral("繁體中文"));
    m_btEnglish->setText(QStringLiteral("English"));
    retranslateUi();

    // Exclusive siblings: unchecking all needs the exclusivity off.
    for (QRadioButton* b : {m_btCH_EN, m_btCH_HK, m_btEnglish}) {
        b->setAutoExclusive(false);
        b->setChecked(false);
        b->setAutoExclusive(true);
    }
    // A stored number outside 0 to 2 leaves all three unchecked, so no language looks chosen until
    // the user picks one.
    switch (CLoginDataManager::instance()->getViewParam(3)) {
    case 0:
        m_btCH_EN->setChecked(true);
        break;
    case 1:
        m_btCH_HK->setChecked(true);
        break;
    case 2:
        m_btEnglish->setChecked(true);
        break;
    default:
        break;
    }
    connect(m_btEnglish, &QRadioButton::toggled, this, &LanguageSet::onEnglishSelcet);
    connect(m_btCH_EN, &QRadioButton::toggled, this, &LanguageSet::onCH_ENSelcet);
    connect(m_btCH_HK, &QRadioButton::toggled, this, &LanguageSet::onCH_HKSelcet);
    // From here on the buttons carry names without the m_ prefix; findChild() calls and style
    // sheet selectors have to use these.
    m_btCH_EN->setObjectName(QStringLiteral("btCH_EN"));
    m_btCH_HK->setObjectName(QStringLiteral("btCH_HK"));
    m_btEnglish->setObjectName(QStringLiteral("btEnglish"));
}

LanguageSet::~LanguageSet() = default;

void LanguageSet::retranslateUi()
{
    setWindowTitle(tr("Form"));
    m_label->setText(tr("Language Settings："));
}

void LanguageSet::changeEvent(QEvent* event)
{
    // A language change ends here and is not passed to the base class; other events are.
    if (event->type() == QEvent::LanguageChange) {
        retranslateUi();
        update();
        return;
    }
    QWidget::changeEvent(event);
}

// Each slot stages its own number whether its button was checked or
// unchecked: the button losing the check toggles first, so the key ends
// with the chosen language.
void LanguageSet::onEnglishSelcet()
{
    // Going from English to simplified Chinese runs this slot first, staging "2", and then
    // onCH_ENSelcet(), which overwrites it with "0".
    LOG_INFO(LogModule::UI, QStringLiteral("[LanguageSet] English clicked"));
    TempSystemSet::setValue(QStringLiteral("General/LanguageType"), QStringLiteral("2"));
}

void LanguageSet::onCH_ENSelcet()
{
    LOG_INFO(LogModule::UI, QStringLiteral("[LanguageSet] CH_EN clicked"));
    TempSystemSet::setValue(QStringLiteral("General/LanguageType"), QStringLiteral("0"));
}

void LanguageSet::onCH_HKSelcet()
{
    LOG_INFO(LogModule::UI, QStringLiteral("[LanguageSet] CH_HK clicked"));
    TempSystemSet::setValue(QStringLiteral("General/LanguageType"), QStringLiteral("1"));
}

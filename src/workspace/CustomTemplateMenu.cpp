/*
 * Builds the entries of the template menu from a JSON object of built-in layouts and a list of
 * user names, and turns a click into a signal. Both inputs are stored first and then read by
 * fill(), so the entries can be rebuilt from the stores after a language change. A built-in entry
 * emits the untranslated templateName of its object, and onUseCommonTemplate replaces it with the
 * storage key before passing it on.
 */
#include "CustomTemplateMenu.h"

#include "Rights.h"
#include "SessionInfo.h"

#include <QEvent>

namespace {

const char* const kBuiltInNames[] = {
    QT_TRANSLATE_NOOP("CustomTemplateAction", "Futures"),
    QT_TRANSLATE_NOOP("CustomTemplateAction", "Multi Charts"),
    QT_TRANSLATE_NOOP("CustomTemplateAction", "Options"),
    QT_TRANSLATE_NOOP("CustomTemplateAction", "Multi Quote"),
    QT_TRANSLATE_NOOP("CustomTemplateAction", "Chart Trade"),
    QT_TRANSLATE_NOOP("CustomTemplateAction", "Flash Trade"),
};

bool needsTradeRight(const QString& name)
{
    return name == QLatin1String("Chart Trade") || name == QLatin1String("Flash Trade");
}

} // namespace

CustomTemplateAction::CustomTemplateAction(const QJsonObject& templateObject, QObject* parent)
    : QAction(parent), m_template(templateObject)
{
    setText(displayName(templateObject.value(QStringLiteral("templateName")).toString()));
    connect(this, &QAction::triggered, this, &CustomTemplateAction::onTriggered);
}

QString CustomTemplateAction::displayName(const QString& name)
{
    // The comparison uses the untranslated source text, so a match does not depend on the current
    // language; only the result goes through tr().
    for (const char* builtIn : kBuiltInNames) {
        if (name == QLatin1String(builtIn))
            return tr(builtIn);
    }
    return QString();
}

void CustomTemplateAction::onTriggered()
{
    emit useTemplateSignal(m_template.value(QStringLiteral("templateName")).toString());
}

CustomTemplateMenu::CustomTemplateMenu(QWidget* parent) : QMenu(parent)
{
    setObjectName(QStringLiteral("CustomTemplateMenu"));
    // Wider for a longer name of the user's: no entry is cut.
    setMinimumWidth(120);
}

bool CustomTemplateMenu::setTemplates(const QJsonObject& templates)
{
    m_templates = templates;
    fill();
    return true;
}

void CustomTemplateMenu::fill()
{
    // Asked on each fill, so a rebuilt menu follows the right the user has at that moment.
    const bool tradeRight = CSessionInfo::instance()->hasAuthority(Rights::CORPRO_PREMIUM);
    for (auto it = m_templates.constBegin(); it != m_templates.constEnd(); ++it) {
        const QJsonObject obj = it.value().toObject();
        const QString name = obj.value(QStringLiteral("templateName")).toString();
        if (needsTradeRight(name) && !tradeRight)
            continue;
        auto* action = new CustomTemplateAction(obj, this);
        addAction(action);
        connect(action, &CustomTemplateAction::useTemplateSignal, this,
                &CustomTemplateMenu::onUseCommonTemplate);
    }
    addSeparator();
    for (const QString& name : m_userTemplates) {
        // "&" is the name's own character, not a shortcut marker.
        QAction* action = addAction(QString(name).replace(QLatin1Char('&'), QStringLiteral("&&")));
        // The lambda keeps the plain name because the entry's text is escaped: "R&D" is shown
        // through "R&&D", but the signal must carry "R&D".
        connect(action, &QAction::triggered, this, [this, name] { emit useUserTemplateSignal(name); });
    }
    if (!m_userTemplates.isEmpty())
        addSeparator();
    connect(addAction(tr("Template Manage")), &QAction::triggered, this, &CustomTemplateMenu::manageTemplatesSignal);
}

void CustomTemplateMenu::setUserTemplates(const QStringList& names)
{
    m_userTemplates = names;
    // fill() only appends, so the old entries have to go first.
    clear();
    fill();
}

void CustomTemplateMenu::onUseCommonTemplate(QString templateName)
{
    // With {"t1": {"templateName": "Options"}} the name "Options" becomes "t1". If two layouts
    // share a name, the first in key order wins.
    for (auto it = m_templates.constBegin(); it != m_templates.constEnd(); ++it) {
        if (it.value().toObject().value(QStringLiteral("templateName")).toString() == templateName) {
            templateName = it.key();
            break;
        }
    }
    emit useCommonTemplateSignal(templateName);
}

void CustomTemplateMenu::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange) {
        // Rebuilt rather than re-texted; clear() deletes the entries the
        // menu owns.
        clear();
        fill();
        return;
    }
    // The menu's own handler: it re-lays its entries out on a style change.
    QMenu::changeEvent(event);
}

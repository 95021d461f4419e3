#pragma once
// The menu that the template button of a workspace tab opens: the built-in
// workspace layouts, then the user's own templates and the template
// manager (where they are deleted). Choosing a built-in entry hands back the
// key under which the layout is stored, a user's entry its name; the tab
// widget loads it into the current tab.
#include <QAction>
#include <QJsonObject>
#include <QMenu>
#include <QStringList>

class CustomTemplateAction : public QAction
{
    Q_OBJECT
public:
    CustomTemplateAction(const QJsonObject& templateObject, QObject* parent);

    // The translated text of a built-in layout name; empty for any other name.
    static QString displayName(const QString& name);

signals:
    void useTemplateSignal(QString templateName);

public slots:
    void onTriggered();

private:
    QJsonObject m_template;
};

class CustomTemplateMenu : public QMenu
{
    Q_OBJECT
public:
    explicit CustomTemplateMenu(QWidget* parent);

    // Fills the menu, in the object's key order; "Chart Trade" and "Flash
    // Trade" only for a user with right 22.
    bool setTemplates(const QJsonObject& templates);
    // The names of the user's own templates, listed after the built-in ones.
    void setUserTemplates(const QStringList& names);

signals:
    // The key of the chosen layout (the name itself when no key matches).
    void useCommonTemplateSignal(QString templateName);
    void useUserTemplateSignal(QString name);
    void manageTemplatesSignal();

public slots:
    void onUseCommonTemplate(QString templateName);

protected:
    void changeEvent(QEvent* event) override;

private:
    void fill();

    QJsonObject m_templates;
    QStringList m_userTemplates;
};

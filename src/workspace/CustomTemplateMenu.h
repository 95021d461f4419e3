#pragma once
// The menu of the built-in workspace layouts that the template button of a
// workspace tab opens. Choosing an entry hands back the key under which the
// layout is stored, and the tab widget loads it into the current tab.
#include <QAction>
#include <QJsonObject>
#include <QMenu>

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

signals:
    // The key of the chosen layout (the name itself when no key matches).
    void useCommonTemplateSignal(QString templateName);

public slots:
    void onUseCommonTemplate(QString templateName);

protected:
    void changeEvent(QEvent* event) override;

private:
    void fill();

    QJsonObject m_templates;
};

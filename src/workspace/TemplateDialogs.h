#pragma once
// The two dialogs of the user templates: the save dialog, which asks for a
// name and a remark, and the template manager, which lists the saved
// templates to apply or delete one. They only emit what the user chose; the
// workspace writes the templates. When the workspace's write is refused it
// tells the open dialog, which shows the error and stays open for a retry.
#include <QJsonObject>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>

#include "CommonDialog.h"

class CDialogRunner;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

// One press, one write, for the dialogs' buttons: presses while a question
// or a write runs are ignored, none after a write went through; a receiver
// that reports the write refused keeps the dialog open for a retry.
class TemplateWriteGuard
{
public:
    bool ignoresPresses() const { return m_busy || m_done; }
    // A question is open.
    void hold() { m_busy = true; }
    void release() { m_busy = false; }
    // Runs the emission of the write; true when it went through and the
    // dialog still exists (the caller then closes it).
    bool run(QObject* dialog, const std::function<void()>& emitWrite);
    // The receiver's report: shows the error box over the dialog.
    void refuse(CDialogRunner& runner, QWidget* dialog);

private:
    bool m_busy = false;
    bool m_done = false;
    bool m_refused = false;
};

// The save dialog's content form.
class TemplateSave : public QWidget
{
    Q_OBJECT
public:
    explicit TemplateSave(QWidget* parent = nullptr);
    ~TemplateSave() override;

    void retranslateUi();
    QLineEdit* nameEdit() const { return m_lineEditTemplateName; }
    QLineEdit* remarkEdit() const { return m_lineEditTemplateRemark; }
    QLabel* tipLabel() const { return m_labelTip; }
    QPushButton* saveButton() const { return m_pushButtonSave; }
    QPushButton* cancelButton() const { return m_pushButtonCancel; }

private:
    void setupUi();

    QLabel* m_labelName = nullptr;
    QLineEdit* m_lineEditTemplateName = nullptr;
    QLabel* m_labelRemark = nullptr;
    QLineEdit* m_lineEditTemplateRemark = nullptr;
    QLabel* m_labelTip = nullptr;
    QPushButton* m_pushButtonSave = nullptr;
    QPushButton* m_pushButtonCancel = nullptr;
};

class TemplateSaveDialog : public CommonDialog
{
    Q_OBJECT
public:
    explicit TemplateSaveDialog(QWidget* parent = nullptr);
    ~TemplateSaveDialog() override;

    // The user templates (name -> template) the name is checked against.
    void setTemplateData(const QJsonObject& templates);
    // How the question and error boxes run; null: modally.
    void setDialogRunner(std::shared_ptr<CDialogRunner> runner);
    // Called by the receiver of saveTemplateSignal while it runs: the write
    // was refused. The error box is shown and the dialog stays open.
    void saveRefused();
    void retranslate() override;
    TemplateSave* form() const { return m_content; }

signals:
    void saveTemplateSignal(QString name, QString remark);

public slots:
    void onSaveTemplate();

protected:
    void changeEvent(QEvent* event) override;

private:
    void emitSave(const QString& name, const QString& remark);

    TemplateSave* m_content = nullptr;
    QJsonObject m_templates;
    std::shared_ptr<CDialogRunner> m_runner;
    TemplateWriteGuard m_write;
};

// The template manager's content form.
class TemplateControl : public QWidget
{
    Q_OBJECT
public:
    explicit TemplateControl(QWidget* parent = nullptr);
    ~TemplateControl() override;

    void retranslateUi();
    QTableWidget* table() const { return m_tableWidgetTemplate; }
    QPushButton* useButton() const { return m_pushButtonUse; }
    QPushButton* deleteButton() const { return m_pushButtonDelete; }

signals:
    void cellDoubleClickedSignal(int row);

public slots:
    void on_m_tableWidgetTemplate_cellDoubleClicked(int row, int column);

private:
    void setupUi();

    QTableWidget* m_tableWidgetTemplate = nullptr;
    QPushButton* m_pushButtonUse = nullptr;
    QPushButton* m_pushButtonDelete = nullptr;
};

class TemplateControlDialog : public CommonDialog
{
    Q_OBJECT
public:
    explicit TemplateControlDialog(QWidget* parent = nullptr);
    ~TemplateControlDialog() override;

    // Fills the table, the most recently saved template first.
    void setTemplateData(const QJsonObject& templates);
    void setDialogRunner(std::shared_ptr<CDialogRunner> runner);
    // Called by the receiver of deleteTemplateSignal while it runs: the
    // write was refused; the error box is shown and the dialog stays open.
    void deleteRefused();
    void retranslate() override;
    TemplateControl* form() const { return m_content; }

signals:
    void useTemplateSignal(QString name);
    void deleteTemplateSignal(QString name);

public slots:
    void onUseTemplate();
    void onDeleteTemplate();
    void cellDoubleClicked(int row);

protected:
    void changeEvent(QEvent* event) override;

private:
    QString nameAt(int row) const;
    void useRow(int row);

    TemplateControl* m_content = nullptr;
    std::shared_ptr<CDialogRunner> m_runner;
    TemplateWriteGuard m_write;
};

// The error box of a refused template write, parented to `parent`.
void showTemplateWriteRefused(CDialogRunner& runner, QWidget* parent);

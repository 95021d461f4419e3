/*
 * Builds two dialogs, one that saves a template under a name and one that lists templates to apply
 * or delete, each a form wrapped in a dialog. A dialog stores no template itself: it emits a
 * signal through TemplateWriteGuard, and the receiver does the work while the emit runs. If the
 * receiver calls saveRefused or deleteRefused in that time, the dialog stays open; otherwise it
 * closes. Message boxes may run a nested event loop in which the dialog can be destroyed, so the
 * code watches itself through a QPointer and holds its own reference to the runner across them.
 */
#include "TemplateDialogs.h"

#include <QCoreApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSpacerItem>
#include <QTableWidget>
#include <QVBoxLayout>

#include "CommonMessageBox.h"
#include "DialogRunner.h"
#include "LogThread.h"

namespace {

constexpr int kMaxNameLength = 10;

// The dialogs' texts live in their forms' translation contexts.
QString saveText(const char* text)
{
    return QCoreApplication::translate("TemplateSave", text);
}

QString controlText(const char* text)
{
    return QCoreApplication::translate("TemplateControl", text);
}
constexpr int kMaxRemarkLength = 20;

// Null means the default runner, so m_runner can be dereferenced without a check.
std::shared_ptr<CDialogRunner> runnerOr(std::shared_ptr<CDialogRunner> runner)
{
    return runner ? std::move(runner) : std::make_shared<CDialogRunner>();
}

// Runs an OK/Cancel question; true on OK.
bool ask(CDialogRunner& runner, const QString& title, const QString& text, QWidget* parent)
{
    auto* box = new CommonMessageBox(0, title, text, parent);
    // The box is deleted here once exec has returned its result; deletion on close would free it
    // first.
    box->setAttribute(Qt::WA_DeleteOnClose, false);
    const int result = runner.exec(box);
    delete box;
    return result == QDialog::Accepted;
}

// The outer spacers expand equally and so centre the pair, and the middle one is a fixed gap. The
// layout has no parent until the caller adds it to one.
QHBoxLayout* buttonRow(QPushButton* first, int gap, QPushButton* second)
{
    auto* row = new QHBoxLayout();
    row->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    row->addWidget(first);
    row->addItem(new QSpacerItem(gap, 20, QSizePolicy::Fixed, QSizePolicy::Minimum));
    row->addWidget(second);
    row->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    return row;
}

QPushButton* formButton(QWidget* parent, const char* name)
{
    auto* button = new QPushButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setFixedSize(60, 20);
    return button;
}

} // namespace

void showTemplateWriteRefused(CDialogRunner& runner, QWidget* parent)
{
    auto* box = new CommonMessageBox(1, saveText("Error"), saveText("Failed to save the template."), parent);
    box->setAttribute(Qt::WA_DeleteOnClose, false);
    runner.exec(box);
    delete box;
}

// Emits the write and reports whether the caller may close the dialog. The signal must reach its
// receiver directly: refuse has to set m_refused before emitWrite returns, and a later refusal
// would find run already finished with true. False means refused, or the dialog was destroyed; in
// both cases the caller does nothing more.
bool TemplateWriteGuard::run(QObject* dialog, const std::function<void()>& emitWrite)
{
    // Set across the whole emit, including a box shown by refuse in the middle of it. m_refused is
    // cleared so that an earlier refusal does not count against a retry.
    m_busy = true;
    m_refused = false;
    QPointer<QObject> self(dialog);
    emitWrite();
    // The guard is a member of the dialog and dies with it, so no field may be touched past this
    // point if the dialog is gone.
    if (!self)
        return false;
    m_busy = false;
    if (m_refused)
        return false;
    m_done = true;
    return true;
}

void TemplateWriteGuard::refuse(CDialogRunner& runner, QWidget* dialog)
{
    // Set before the box is shown, as its event loop may destroy the dialog and this guard with
    // it.
    m_refused = true;
    showTemplateWriteRefused(runner, dialog);
}

// ---------------------------------------------------------------- save form

TemplateSave::TemplateSave(QWidget* parent)
    : QWidget(parent)
{
    LOG_INFO("ui", QStringLiteral("[TemplateSave] Init TemplateSave"));
    setupUi();
    // A plain QWidget subclass does not paint a style sheet background without this attribute.
    setAttribute(Qt::WA_StyledBackground);
    // The style sheets address the widgets by these names.
    m_labelName->setObjectName(QStringLiteral("labelName"));
    m_lineEditTemplateName->setObjectName(QStringLiteral("lineEditTemplateName"));
    m_labelRemark->setObjectName(QStringLiteral("labelRemark"));
    m_lineEditTemplateRemark->setObjectName(QStringLiteral("lineEditTemplateRemark"));
    m_labelTip->setObjectName(QStringLiteral("labelTip"));
    m_pushButtonSave->setObjectName(QStringLiteral("pushButtonSave"));
    m_pushButtonCancel->setObjectName(QStringLiteral("pushButtonCancel"));
    m_lineEditTemplateName->setMaxLength(kMaxNameLength);
    m_lineEditTemplateRemark->setMaxLength(kMaxRemarkLength);
}

TemplateSave::~TemplateSave()
{
    LOG_INFO("ui", QStringLiteral("[TemplateSave] delete TemplateSave"));
}

void TemplateSave::setupUi()
{
    setObjectName(QStringLiteral("TemplateSave"));
    setFixedSize(200, 130);
    auto* layout = new QVBoxLayout(this);
    layout->setObjectName(QStringLiteral("verticalLayout"));
    layout->setSpacing(10);
    layout->setContentsMargins(9, 9, 9, 9);

    const auto fieldRow = [this, layout](QLabel*& label, const char* labelName, QLineEdit*& edit,
                                         const char* editName) {
        auto* row = new QHBoxLayout();
        label = new QLabel(this);
        label->setObjectName(QLatin1String(labelName));
        label->setFixedHeight(20);
        edit = new QLineEdit(this);
        edit->setObjectName(QLatin1String(editName));
        edit->setFixedHeight(20);
        row->addWidget(label);
        row->addWidget(edit);
        layout->addLayout(row);
    };
    fieldRow(m_labelName, "m_labelName", m_lineEditTemplateName, "m_lineEditTemplateName");
    fieldRow(m_labelRemark, "m_labelRemark", m_lineEditTemplateRemark, "m_lineEditTemplateRemark");

    m_labelTip = new QLabel(this);
    m_labelTip->setObjectName(QStringLiteral("m_labelTip"));
    m_labelTip->setFixedHeight(15);
    m_labelTip->setTextFormat(Qt::PlainText);
    layout->addWidget(m_labelTip);

    m_pushButtonSave = formButton(this, "m_pushButtonSave");
    m_pushButtonCancel = formButton(this, "m_pushButtonCancel");
    layout->addLayout(buttonRow(m_pushButtonSave, 20, m_pushButtonCancel));
    retranslateUi();
}

void TemplateSave::retranslateUi()
{
    setWindowTitle(tr("Form"));
    m_labelName->setText(tr("Name"));
    m_labelRemark->setText(tr("Remark"));
    m_pushButtonSave->setText(tr("Save"));
    m_pushButtonCancel->setText(tr("Cancel"));
}

// ---------------------------------------------------------------- save dialog

TemplateSaveDialog::TemplateSaveDialog(QWidget* parent)
    : CommonDialog(parent)
    , m_runner(runnerOr(nullptr))
{
    LOG_INFO("ui", QStringLiteral("[TemplateSave] Init TemplateSave"));
    m_content = new TemplateSave(this);
    setTitle(saveText("Save Template"));
    setContentWidget(m_content);
    resize(0, 0);
    connect(m_content->saveButton(), &QPushButton::clicked, this, &TemplateSaveDialog::onSaveTemplate);
    connect(m_content->cancelButton(), &QPushButton::clicked, this, &QWidget::close);
}

TemplateSaveDialog::~TemplateSaveDialog() = default;

// The keys must be the template names: onSaveTemplate looks a typed name up among them to find a
// duplicate.
void TemplateSaveDialog::setTemplateData(const QJsonObject& templates)
{
    m_templates = templates;
}

void TemplateSaveDialog::setDialogRunner(std::shared_ptr<CDialogRunner> runner)
{
    m_runner = runnerOr(std::move(runner));
}

// An empty name only sets the tip, a new name is saved at once, and a name in use is saved only
// after a yes. The match is exact, so with "Day" stored, "day" counts as new and is saved with no
// question.
void TemplateSaveDialog::onSaveTemplate()
{
    if (m_write.ignoresPresses())
        return;
    LOG_INFO("ui", QStringLiteral("[TemplateSave] Save button clicked"));
    // Both texts are read before the question, so the answer applies to what was asked about even
    // if the fields change meanwhile.
    const QString name = m_content->nameEdit()->text();
    const QString remark = m_content->remarkEdit()->text();
    if (name.isEmpty()) {
        m_content->tipLabel()->setText(saveText("Template name is empty!"));
        return;
    }
    if (!m_templates.contains(name)) {
        emitSave(name, remark);
        return;
    }
    // Held while the question is open, since its event loop may still deliver another press to
    // this dialog.
    m_write.hold();
    QPointer<TemplateSaveDialog> self(this);
    // A copy of the pointer keeps the runner alive if the dialog dies or setDialogRunner replaces
    // it during exec.
    const std::shared_ptr<CDialogRunner> runner = m_runner;
    const bool override =
        ask(*runner, saveText("Question"), saveText("Template name already exists, do you want to override it?"), this);
    if (!self)
        return;
    // Released on both answers: a no must leave the dialog usable, and on a yes run sets its own
    // mark.
    m_write.release();
    if (override)
        emitSave(name, remark);
    else
        m_content->tipLabel()->setText(saveText("Template name already exists"));
}

void TemplateSaveDialog::emitSave(const QString& name, const QString& remark)
{
    if (m_write.run(this, [&] { emit saveTemplateSignal(name, remark); }))
        close();
}

// To be called by the receiver of saveTemplateSignal while the emit is running; that is what makes
// run return false and keeps the dialog open.
void TemplateSaveDialog::saveRefused()
{
    const std::shared_ptr<CDialogRunner> runner = m_runner;
    m_write.refuse(*runner, this);
}

void TemplateSaveDialog::retranslate()
{
    setTitle(saveText("Save Template"));
    m_content->retranslateUi();
}

void TemplateSaveDialog::changeEvent(QEvent* event)
{
    CommonDialog::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        retranslate();
}

// ---------------------------------------------------------------- manager form

TemplateControl::TemplateControl(QWidget* parent)
    : QWidget(parent)
{
    LOG_INFO("ui", QStringLiteral("[TemplateControl] Init TemplateControl"));
    setupUi();
    m_tableWidgetTemplate->setObjectName(QStringLiteral("tableWidgetTemplate"));
    m_pushButtonUse->setObjectName(QStringLiteral("pushButtonUse"));
    m_pushButtonDelete->setObjectName(QStringLiteral("pushButtonDelete"));
    setAttribute(Qt::WA_StyledBackground);
    QHeaderView* header = m_tableWidgetTemplate->horizontalHeader();
    header->setDefaultAlignment(Qt::AlignCenter);
    header->setHighlightSections(false);
    // These three widths take 255 of the table's 460 pixels; the remark column stretches over what
    // is left, about 205 less the frame.
    m_tableWidgetTemplate->setColumnWidth(0, 40);
    m_tableWidgetTemplate->setColumnWidth(1, 75);
    m_tableWidgetTemplate->setColumnWidth(2, 140);
}

TemplateControl::~TemplateControl()
{
    LOG_INFO("ui", QStringLiteral("[TemplateControl] Delete TemplateControl"));
}

void TemplateControl::setupUi()
{
    setObjectName(QStringLiteral("TemplateControl"));
    resize(478, 192);
    auto* layout = new QVBoxLayout(this);
    layout->setObjectName(QStringLiteral("verticalLayout"));
    layout->setSpacing(2);
    layout->setContentsMargins(9, 9, 9, 9);

    m_tableWidgetTemplate = new QTableWidget(0, 4, this);
    m_tableWidgetTemplate->setObjectName(QStringLiteral("m_tableWidgetTemplate"));
    m_tableWidgetTemplate->setFixedSize(460, 150);
    m_tableWidgetTemplate->horizontalHeader()->setDefaultSectionSize(80);
    m_tableWidgetTemplate->horizontalHeader()->setStretchLastSection(true);
    m_tableWidgetTemplate->verticalHeader()->setDefaultSectionSize(25);
    m_tableWidgetTemplate->verticalHeader()->setVisible(false);
    layout->addWidget(m_tableWidgetTemplate);

    m_pushButtonUse = formButton(this, "m_pushButtonUse");
    m_pushButtonDelete = formButton(this, "m_pushButtonDelete");
    QHBoxLayout* row = buttonRow(m_pushButtonUse, 40, m_pushButtonDelete);
    row->setObjectName(QStringLiteral("horizontalLayout_2"));
    layout->addLayout(row);
    retranslateUi();
    // Before the widgets get their final names.
    QMetaObject::connectSlotsByName(this);
}

void TemplateControl::retranslateUi()
{
    setWindowTitle(tr("Form"));
    // The label order must match the cells array in TemplateControlDialog::setTemplateData.
    m_tableWidgetTemplate->setHorizontalHeaderLabels({tr("Num"), tr("Name"), tr("Date"), tr("Remark")});
    m_pushButtonUse->setText(tr("Apply"));
    m_pushButtonDelete->setText(tr("Delete"));
}

// Connected by connectSlotsByName through its name, which must spell the object name the table has
// during setupUi. The constructor's renaming comes later and does not undo the connection;
// changing this slot's name or that first object name would still compile but leave double clicks
// dead.
void TemplateControl::on_m_tableWidgetTemplate_cellDoubleClicked(int row, int column)
{
    Q_UNUSED(column);
    emit cellDoubleClickedSignal(row);
}

// ---------------------------------------------------------------- manager dialog

TemplateControlDialog::TemplateControlDialog(QWidget* parent)
    : CommonDialog(parent)
    , m_runner(runnerOr(nullptr))
{
    LOG_INFO("ui", QStringLiteral("[TemplateControl] Init TemplateControl"));
    m_content = new TemplateControl(this);
    // Closing destroys this dialog, so nothing may use it once control is back in the event loop
    // after close().
    setAttribute(Qt::WA_DeleteOnClose);
    setTitle(controlText("Template Manage"));
    setContentWidget(m_content);
    resize(0, 0);
    QTableWidget* table = m_content->table();
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Automatic sorting would move a row as soon as its sort cell is set, and the remaining cells
    // would land in another row; setTemplateData sorts once at the end instead.
    table->setSortingEnabled(false);
    connect(m_content->useButton(), &QPushButton::clicked, this, &TemplateControlDialog::onUseTemplate);
    connect(m_content->deleteButton(), &QPushButton::clicked, this, &TemplateControlDialog::onDeleteTemplate);
    connect(m_content, &TemplateControl::cellDoubleClickedSignal, this, &TemplateControlDialog::cellDoubleClicked);
}

TemplateControlDialog::~TemplateControlDialog() = default;

void TemplateControlDialog::setDialogRunner(std::shared_ptr<CDialogRunner> runner)
{
    m_runner = runnerOr(std::move(runner));
}

void TemplateControlDialog::setTemplateData(const QJsonObject& templates)
{
    QTableWidget* table = m_content->table();
    table->setRowCount(0);
    for (auto it = templates.begin(); it != templates.end(); ++it) {
        const QJsonObject tpl = it.value().toObject();
        const int row = table->rowCount();
        table->insertRow(row);
        // The number stays empty for now, because it depends on the row's place after sorting.
        const QString cells[] = {QString(), tpl.value(QLatin1String("templateName")).toString(),
                                 tpl.value(QLatin1String("datetime")).toString(),
                                 tpl.value(QLatin1String("templateRemark")).toString()};
        for (int column = 0; column < 4; ++column) {
            auto* item = new QTableWidgetItem(cells[column]);
            item->setTextAlignment(Qt::AlignCenter);
            table->setItem(row, column, item);
        }
    }
    // The date texts sort chronologically: the newest template first.
    table->sortItems(2, Qt::DescendingOrder);
    const int rows = table->rowCount();
    // Counts down from the top: with three templates the rows read 3, 2, 1, so the oldest is
    // number 1.
    for (int row = 0; row < rows; ++row)
        table->item(row, 0)->setText(QString::number(rows - row));
}

QString TemplateControlDialog::nameAt(int row) const
{
    const QTableWidgetItem* item = m_content->table()->item(row, 1);
    return item ? item->text() : QString();
}

void TemplateControlDialog::useRow(int row)
{
    // The name is copied out first, as the receiver may refill the table during the emit.
    const QString name = nameAt(row);
    if (m_write.run(this, [&] { emit useTemplateSignal(name); }))
        close();
}

void TemplateControlDialog::onUseTemplate()
{
    if (m_write.ignoresPresses())
        return;
    LOG_INFO("ui", QStringLiteral("[TemplateControl] Use button clicked"));
    const int row = m_content->table()->currentRow();
    if (row >= 0 && row < m_content->table()->rowCount())
        useRow(row);
}

void TemplateControlDialog::cellDoubleClicked(int row)
{
    if (m_write.ignoresPresses() || row < 0 || row >= m_content->table()->rowCount())
        return;
    LOG_INFO("ui", QStringLiteral("[TemplateControl] Cell double clicked"));
    useRow(row);
}

// Asks first, then emits the name in the current row and closes unless refused. The question gets
// no parent, so the box is not destroyed along with this dialog.
void TemplateControlDialog::onDeleteTemplate()
{
    if (m_write.ignoresPresses())
        return;
    LOG_INFO("ui", QStringLiteral("[TemplateControl] Delete button clicked"));
    const int row = m_content->table()->currentRow();
    if (row < 0)
        return;
    m_write.hold();
    QPointer<TemplateControlDialog> self(this);
    const std::shared_ptr<CDialogRunner> runner = m_runner;
    const bool confirmed = ask(*runner, controlText("Info"), controlText("Do you want to delete templates?"), nullptr);
    if (!self)
        return;
    m_write.release();
    // Checked again because the table may have been refilled while the question was open: row
    // index 2 of three rows is out of range once only two are left.
    if (!confirmed || row >= m_content->table()->rowCount())
        return;
    const QString name = nameAt(row);
    if (m_write.run(this, [&] { emit deleteTemplateSignal(name); }))
        close();
}

// Counts only while deleteTemplateSignal is being delivered, like saveRefused for its signal. The
// local runner pointer stays valid should the box's loop destroy the dialog.
void TemplateControlDialog::deleteRefused()
{
    const std::shared_ptr<CDialogRunner> runner = m_runner;
    m_write.refuse(*runner, this);
}

void TemplateControlDialog::retranslate()
{
    setTitle(controlText("Template Manage"));
    m_content->retranslateUi();
}

void TemplateControlDialog::changeEvent(QEvent* event)
{
    CommonDialog::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        retranslate();
}

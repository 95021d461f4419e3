/*
 * Builds a bar of status check boxes and bulk buttons and reports which statuses to hide. A click
 * on a box, the select button or a loaded template each end in one orderFilterSignal carrying the
 * unchecked statuses, while the bulk buttons only pass their clicks on as signals. The boxes hold
 * the filter itself; m_selectState records what the select button does next, true meaning that it
 * checks all boxes. kStatuses drives the boxes, their texts and their template keys.
 */
#include "OrderFormUpWidget.h"

#include <QButtonGroup>
#include <QEvent>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include "CheckBox.h"
#include "FlowLayout.h"

namespace {

// One check box: its object name, its translatable text, its key in a saved template and the
// status value sent in the filter. The key is not translated, so a template loads under any
// language; changing one makes older templates lose that setting.
struct StatusSpec
{
    const char* objectName;
    const char* text;
    const char* key;
    int value;
};

// The bar's order; the texts are spelled as the product shows them.
const StatusSpec kStatuses[] = {
    {"checkBoxPending", QT_TRANSLATE_NOOP("COrderFormUpWidget", "Pending"), "Pending", 2},
    {"checkBoxQueue", QT_TRANSLATE_NOOP("COrderFormUpWidget", "Queue"), "Queue", 3},
    {"checkBoxPartFill", QT_TRANSLATE_NOOP("COrderFormUpWidget", "Part fill"), "PartFill", 4},
    {"checkBoxFill", QT_TRANSLATE_NOOP("COrderFormUpWidget", "Filled"), "Fill", 5},
    {"checkBoxCancel", QT_TRANSLATE_NOOP("COrderFormUpWidget", "Cancel"), "Cancel", 6},
    {"checkBoxInactive", QT_TRANSLATE_NOOP("COrderFormUpWidget", "Inactive"), "Inactive", 7},
    {"checkBoxReject", QT_TRANSLATE_NOOP("COrderFormUpWidget", "Reject"), "Reject", 1},
    {"checkBoxM2M", QT_TRANSLATE_NOOP("COrderFormUpWidget", " Inative-algo"), "M2M", 8},
    {"checkBoxPendingSubmit", QT_TRANSLATE_NOOP("COrderFormUpWidget", "Pending Submit"), "PendingSubmit", 9},
};

constexpr const char* kSelectStatusKey = "SelectStatus";

// Style sheet rules that select by object name are matched when a widget is polished, so a rename
// needs a fresh polish to show. The new name replaces the one set in the constructor, and the
// three bulk buttons end up sharing "btnPush".
void restyle(QWidget* w, const char* objectName)
{
    w->setObjectName(QLatin1String(objectName));
    w->style()->unpolish(w);
    w->style()->polish(w);
}

} // namespace

COrderFormUpWidget::COrderFormUpWidget(QWidget* parent)
    : QWidget(parent)
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("COrderFormUpWidget"));
    // A plain widget paints a style-sheet background only when asked to.
    setAttribute(Qt::WA_StyledBackground);
    resize(1150, 36);
    auto* outer = new QVBoxLayout(this);
    outer->setObjectName(QStringLiteral("verticalLayout"));
    outer->setSpacing(0);
    outer->setContentsMargins(5, 0, 10, 0);
    auto* row = new QWidget(this);
    row->setObjectName(QStringLiteral("widget"));
    outer->addWidget(row);
    // One row when the view is wide enough, more rows when it is not: a
    // narrow view (a template's default width) would otherwise squeeze
    // every text to its first letters.
    auto* boxes = new FlowLayout(row, 10, 0, 36);
    boxes->setObjectName(QStringLiteral("horizontalLayout"));

    m_btnSelect = new QPushButton(row);
    m_btnSelect->setObjectName(QStringLiteral("m_btnSelect"));
    m_btnSelect->setFocusPolicy(Qt::NoFocus);
    boxes->addWidget(m_btnSelect);

    m_group = new QButtonGroup(this);
    m_group->setObjectName(QStringLiteral("buttonGroup"));
    // Any number of boxes may be checked at once; the group serves only to gather their clicks
    // into one signal.
    m_group->setExclusive(false);
    int index = 0;
    for (const StatusSpec& spec : kStatuses) {
        auto* box = new CCheckBox(row);
        box->setObjectName(QLatin1String(spec.objectName));
        box->setChecked(true);
        boxes->addWidget(box);
        // The id is the position in the bar, not the status value: "Pending" has id 0 and value 2.
        m_group->addButton(box, index);
        m_statuses.append({spec.objectName, spec.key, spec.value, box});
        ++index;
    }

    m_btnCancelAll = new QPushButton(row);
    m_btnCancelAll->setObjectName(QStringLiteral("m_btnCancelAll"));
    m_btnValidateAll = new QPushButton(row);
    m_btnValidateAll->setObjectName(QStringLiteral("m_btnValidateAll"));
    m_btnInvalidateAll = new QPushButton(row);
    m_btnInvalidateAll->setObjectName(QStringLiteral("m_btnInvalidateAll"));
    // The filter installed here swallows double clicks. m_btnSelect is not among these buttons, so
    // a double click there toggles the boxes twice.
    for (QPushButton* b : {m_btnCancelAll, m_btnValidateAll, m_btnInvalidateAll}) {
        b->setFixedHeight(28);
        b->setFocusPolicy(Qt::NoFocus);
        b->installEventFilter(this);
        boxes->addWidget(b);
    }
    retranslate();

    for (QPushButton* b : {m_btnCancelAll, m_btnValidateAll, m_btnInvalidateAll})
        restyle(b, "btnPush");
    restyle(m_btnSelect, "btnSelect");

    connect(m_btnCancelAll, &QPushButton::clicked, this, &COrderFormUpWidget::cancelAllSignal);
    connect(m_btnValidateAll, &QPushButton::clicked, this, &COrderFormUpWidget::validateAllSignal);
    connect(m_btnInvalidateAll, &QPushButton::clicked, this, &COrderFormUpWidget::invalidateAllSignal);
    connectGroup(true);
    connect(m_btnSelect, &QPushButton::clicked, this, &COrderFormUpWidget::on_btnSelectChanged);
}

// Searches by status value, not by position; null when no box has that value.
CCheckBox* COrderFormUpWidget::statusBox(int value) const
{
    for (const Status& s : m_statuses)
        if (s.value == value)
            return s.box;
    return nullptr;
}

// Calls must alternate between on and off: a second connect in a row would run the slot twice per
// click, and m_groupConnection would remember only the newer connection.
void COrderFormUpWidget::connectGroup(bool on)
{
    if (on)
        m_groupConnection = connect(m_group, &QButtonGroup::idClicked, this, &COrderFormUpWidget::on_checkBoxStateChanged);
    else
        disconnect(m_groupConnection);
}

void COrderFormUpWidget::retranslate()
{
    setWindowTitle(tr("Form"));
    // m_statuses is filled from kStatuses in the same order, one entry each, so one index serves
    // both.
    for (int i = 0; i < m_statuses.size(); ++i)
        m_statuses[i].box->setText(tr(kStatuses[i].text));
    m_btnCancelAll->setText(tr("All Cancel"));
    m_btnValidateAll->setText(tr("All Effective"));
    m_btnInvalidateAll->setText(tr("All Expired"));
    showSelectText();
}

void COrderFormUpWidget::showSelectText()
{
    m_btnSelect->setText(m_selectState ? tr("SelectAll") : tr("Cancel Selected"));
}

bool COrderFormUpWidget::eventFilter(QObject* watched, QEvent* event)
{
    // A button takes the double click as a second press and clicks again:
    // a bulk command is asked once per double click.
    if (event->type() == QEvent::MouseButtonDblClick
        && (watched == m_btnCancelAll || watched == m_btnValidateAll || watched == m_btnInvalidateAll))
        return true;
    return QWidget::eventFilter(watched, event);
}

void COrderFormUpWidget::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QWidget::changeEvent(event);
}

// Reads all the boxes again instead of using the id, which lets the select button call it with 0.
// Unchecking only "Filled" turns the button to "SelectAll" and emits a list holding just 5.
void COrderFormUpWidget::on_checkBoxStateChanged(int /*id*/)
{
    bool anyUnchecked = false;
    for (const Status& s : m_statuses)
        anyUnchecked = anyUnchecked || !s.box->isChecked();
    if (anyUnchecked != m_selectState) {
        m_selectState = anyUnchecked;
        showSelectText();
    }
    QList<OrderFilterType> hidden;
    // The box is used without a null check, so each value from 1 to 9 needs an entry in kStatuses,
    // and a new status with value 10 needs a higher bound here.
    for (int value = 1; value <= 9; ++value)
        if (!statusBox(value)->isChecked())
            hidden.append(OrderFilterType(value));
    emit orderFilterSignal(hidden);
}

void COrderFormUpWidget::on_btnSelectChanged()
{
    // The button's text names what it does next: after the press it does
    // the opposite.
    m_btnSelect->setText(m_selectState ? tr("Cancel Selected") : tr("SelectAll"));
    connectGroup(false);
    // The old state decides the boxes, so the flip has to come after this loop. With true, all get
    // checked, the state becomes false and an empty list is emitted; with false, all get unchecked
    // and the values 1 to 9 go out.
    for (const Status& s : m_statuses)
        s.box->setChecked(m_selectState);
    connectGroup(true);
    m_selectState = !m_selectState;
    on_checkBoxStateChanged(0);
}

// Writes only what differs from the default of all checked. With just "Filled" unchecked and the
// select state true, the result is "Fill": false and "SelectStatus": true.
void COrderFormUpWidget::getViewParam(QJsonObject& json) const
{
    for (const Status& s : m_statuses)
        if (!s.box->isChecked())
            json.insert(QLatin1String(s.key), false);
    if (m_selectState)
        json.insert(QLatin1String(kSelectStatusKey), true);
}

void COrderFormUpWidget::setViewParam(const QJsonObject& json)
{
    bool anyUnchecked = false;
    for (const Status& s : m_statuses) {
        // A missing key means checked, matching what getViewParam leaves out; a value that is not
        // a boolean reads as false and unchecks the box.
        const bool checked = json.contains(QLatin1String(s.key)) ? json.value(QLatin1String(s.key)).toBool() : true;
        s.box->setChecked(checked);
        anyUnchecked = anyUnchecked || !checked;
    }
    // A template without "SelectStatus" but with unchecked boxes would
    // otherwise offer "Cancel Selected", and the next press would uncheck
    // everything: the state follows the boxes then.
    m_selectState = json.contains(QLatin1String(kSelectStatusKey))
                        ? json.value(QLatin1String(kSelectStatusKey)).toBool()
                        : anyUnchecked;
    showSelectText();
    // setChecked does not raise the group's click signal, so the loop above has told nobody yet;
    // setFilterList sends the one notice. The list follows the bar's order here, not ascending
    // values.
    QList<OrderFilterType> hidden;
    for (const Status& s : m_statuses)
        if (!s.box->isChecked())
            hidden.append(OrderFilterType(s.value));
    setFilterList(hidden);
}

void COrderFormUpWidget::setFilterList(const QList<OrderFilterType>& filterList)
{
    connectGroup(false);
    // Only unchecks: boxes outside the list keep their state, and a value without a box is
    // skipped, though the emitted list still contains it.
    for (const OrderFilterType& value : filterList)
        if (CCheckBox* box = statusBox(value.value))
            box->setChecked(false);
    connectGroup(true);
    emit orderFilterSignal(filterList);
}

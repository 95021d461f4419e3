/*
 * Lays out a title strip, a grid of check boxes and an OK/Cancel row, then keeps a running count
 * of ticked boxes in step with the "Select All" box. setColumns fills the grid and seeds the
 * count; later a toggled column box adjusts the count by one, while a toggled "Select All" sets
 * the boxes and recounts from zero. Signal blockers stop the two directions from triggering each
 * other. OK reads the boxes themselves rather than the count and sends their keys out by signal
 * before the dialog closes.
 */
#include "TableClumnSelect.h"

#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <QVariant>

#include "CheckBox.h"
#include "LogThread.h"
#include "UiMsgNotifyManage.h"

CTableClumnSelect::CTableClumnSelect(QWidget* parent)
    : QDialog(parent)
{
    LOG_INFO("ui", QStringLiteral("[CTableClumnSelect] init CTableClumnSelect"));
    setObjectName(QStringLiteral("CTableClumnSelect"));
    setMinimumSize(427, 200);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);

    auto* layout = new QVBoxLayout(this);
    layout->setObjectName(QStringLiteral("verticalLayout"));
    layout->setContentsMargins(1, 1, 1, 10);

    m_title = new QWidget(this);
    m_title->setMinimumSize(0, 26);
    m_title->setMaximumSize(9999, 26);
    auto* titleOuter = new QHBoxLayout(m_title);
    titleOuter->setSpacing(0);
    titleOuter->setContentsMargins(14, 0, 30, 0);
    auto* titleRow = new QHBoxLayout;
    titleRow->setSpacing(6);
    m_picture = new QLabel(m_title);
    m_picture->setFixedHeight(20);
    m_picture->setObjectName(QStringLiteral("m_labelPicture"));
    m_titleLabel = new QLabel(m_title);
    m_titleLabel->setFixedHeight(25);
    m_selectAll = new CCheckBox(m_title);
    m_selectAll->setObjectName(QStringLiteral("m_selectAllCheckBox"));
    m_selectAll->setMinimumWidth(60);
    m_selectAll->setMaximumWidth(80);
    m_selectAll->setFixedHeight(25);
    titleRow->addWidget(m_picture);
    titleRow->addWidget(m_titleLabel);
    titleRow->addStretch();
    titleRow->addWidget(m_selectAll);
    titleOuter->addLayout(titleRow);
    layout->addWidget(m_title);

    m_mainWidget = new QWidget(this);
    m_mainWidget->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    layout->addWidget(m_mainWidget);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(20);
    buttons->setContentsMargins(0, 0, 0, 26);
    m_okButton = new QPushButton(this);
    m_okButton->setFixedSize(86, 30);
    m_cancelButton = new QPushButton(this);
    m_cancelButton->setFixedSize(86, 30);
    buttons->addStretch();
    buttons->addWidget(m_okButton);
    buttons->addWidget(m_cancelButton);
    buttons->addStretch();
    layout->addLayout(buttons);

    // Finishing the dialog, by either button, also destroys it. It therefore has to be created on
    // the heap, and a plain pointer to it is dead once it has closed.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    resize(0, 0);
    m_grid = new QGridLayout(m_mainWidget);
    m_grid->setContentsMargins(20, 0, 18, 20);

    connect(m_okButton, &QPushButton::clicked, this, &CTableClumnSelect::onOkButtonClicked);
    connect(m_cancelButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_selectAll, &QCheckBox::stateChanged, this, &CTableClumnSelect::onSelectAllStateChanged);

    m_title->setObjectName(QStringLiteral("commonWidgetTittle"));
    m_titleLabel->setObjectName(QStringLiteral("labelTittle"));
    m_okButton->setObjectName(QStringLiteral("OKButton"));
    m_cancelButton->setObjectName(QStringLiteral("cancelButton"));
    m_mainWidget->setObjectName(QStringLiteral("mainWidget"));
    // A plain QWidget paints its style sheet background only with this attribute set.
    for (QWidget* w : {static_cast<QWidget*>(m_title), m_mainWidget})
        w->setAttribute(Qt::WA_StyledBackground);
    for (QPushButton* b : {m_okButton, m_cancelButton})
        b->setCursor(Qt::PointingHandCursor);
    retranslate();
}

CTableClumnSelect::~CTableClumnSelect()
{
    LOG_INFO("ui", QStringLiteral("[CTableClumnSelect] delete CTableClumnSelect"));
}

void CTableClumnSelect::retranslate()
{
    setWindowTitle(tr("Form"));
    m_titleLabel->setText(tr("Select Column"));
    m_selectAll->setText(tr("Select All"));
    m_okButton->setText(tr("OK"));
    m_cancelButton->setText(tr("Cancel"));
}

void CTableClumnSelect::changeEvent(QEvent* event)
{
    // Renews the fixed texts only. Column titles came in through setColumns and keep the wording
    // they had then.
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QDialog::changeEvent(event);
}

// Expects a fresh dialog, because neither the grid nor m_boxes is emptied first. The map iterates
// in ascending key order, so the keys decide the order of the boxes, while k counts positions
// without gaps.
void CTableClumnSelect::setColumns(const QMap<int, TableColumnInfo>& columns, const QList<int>& alwaysShown)
{
    m_checkedCount = 0;
    int k = 0;
    for (auto it = columns.begin(); it != columns.end(); ++it, ++k) {
        auto* box = new QCheckBox(it.value().title, this);
        box->setObjectName(QStringLiteral("columnBox%1").arg(it.key()));
        // These columns are ticked whatever their hidden flag says. Being disabled, they are
        // passed over by "Select All" and so remain in the list that OK emits.
        if (alwaysShown.contains(it.key())) {
            box->setChecked(true);
            box->setEnabled(false);
            ++m_checkedCount;
        } else {
            box->setChecked(!it.value().hidden);
            if (box->isChecked())
                ++m_checkedCount;
        }
        m_boxes.insert(it.key(), box);
        // Fills row by row: the sixth box has k = 5 and lands in row 1, column 1.
        m_grid->addWidget(box, k / 4, k % 4);
        // Connected after the initial setChecked, otherwise a box ticked above would be counted a
        // second time by the slot.
        connect(box, &QCheckBox::stateChanged, this, &CTableClumnSelect::onColButtonStateChanged);
    }
    // Rounds up to whole rows: 5 columns give (5 + 3) / 4 = 2 rows and a grid 90 pixels high.
    const int rows = (int(columns.size()) + 3) / 4;
    m_mainWidget->setFixedHeight(rows * 45);
    // The 50 covers margins and spacing. Two rows give 30 + 90 + 26 + 50 = 196, which also
    // replaces the minimum height of 200 set in the constructor.
    setFixedHeight(m_okButton->height() + m_mainWidget->height() + m_title->height() + 50);
    updateSelectAll();
}

void CTableClumnSelect::updateSelectAll()
{
    // Without the blocker, unticking "Select All" because one column was switched off would run
    // onSelectAllStateChanged and clear the other columns too.
    const QSignalBlocker block(m_selectAll);
    m_selectAll->setChecked(m_checkedCount == m_boxes.size());
}

void CTableClumnSelect::onColButtonStateChanged(int state)
{
    // Counts the change instead of walking the boxes, so the count stays right only if whoever
    // sets a box silently also corrects m_checkedCount, as onSelectAllStateChanged does.
    if (state == Qt::Checked)
        ++m_checkedCount;
    else if (state == Qt::Unchecked)
        --m_checkedCount;
    updateSelectAll();
}

void CTableClumnSelect::onSelectAllStateChanged(int state)
{
    LOG_INFO("ui", QStringLiteral("[CTableClumnSelect] SelectAll Button clicked"));
    m_checkedCount = 0;
    for (QCheckBox* box : std::as_const(m_boxes)) {
        if (box->isEnabled()) {
            // Silenced because the loop does the counting itself; the box's own signal would
            // change m_checkedCount a second time.
            const QSignalBlocker block(box);
            box->setChecked(state != 0);
        }
        // Disabled boxes are counted as well: clearing 6 columns of which 2 are fixed leaves a
        // count of 2.
        if (box->isChecked())
            ++m_checkedCount;
    }
}

void CTableClumnSelect::onOkButtonClicked()
{
    LOG_INFO("ui", QStringLiteral("[CTableClumnSelect] OK Button clicked"));
    QList<int> checked;
    for (auto it = m_boxes.begin(); it != m_boxes.end(); ++it) {
        if (it.value()->isChecked())
            checked.append(it.key());
    }
    // Reached only when no column is fixed as shown. The dialog stays open so the user can tick
    // something.
    if (checked.isEmpty()) {
        UiMsgNotifyManage::instance()->notify(14, tr("Select one column at least!"), QVariant());
        return;
    }
    // Emitted before accept, so directly connected receivers run while the dialog is still open.
    emit selectColumn(checked);
    accept();
}

/*
 * Builds two order confirmation forms, one for a single order and one for a two-leg combination,
 * from shared helpers for the title bar, tables and buttons. A caller hands the order over as a
 * QVariant through setConfirmInfo, which fills the tables with the fields that have a value and
 * sizes them to fit, as they have no scroll bars. OK accepts the dialog and then reports a ticked
 * check box by signal; cancel and close reject it. The combination form draws its cells through a
 * delegate, whose text insets the column measuring has to match.
 */
#include "TradeConfirmDialog.h"

#include "CheckBox.h"
#include "LogThread.h"
#include "UiData.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QSpacerItem>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// Each call makes a new spacer, because the layout it is added to takes ownership. One on each
// side of a widget centres it; a single one pushes its neighbours to the edge.
QSpacerItem* expanding()
{
    return new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum);
}

// Makes a table a plain display grid, with no editing, selection, headers or scroll bars.
void setupTable(QTableWidget* table, int columns)
{
    table->setColumnCount(columns);
    for (int c = 0; c < columns; ++c)
        table->setHorizontalHeaderItem(c, new QTableWidgetItem(QStringLiteral("新建列")));
    // Without scroll bars a row or column outside the table's size cannot be reached, so whoever
    // fills the table must also size it.
    table->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    table->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionMode(QAbstractItemView::NoSelection);
    table->horizontalHeader()->setVisible(false);
    table->verticalHeader()->setVisible(false);
    table->horizontalHeader()->setDefaultSectionSize(100);
    // The last column takes the width left over: the value column of a two-column table, the
    // second value column of a four-column one.
    table->horizontalHeader()->setStretchLastSection(true);
}

// Returns an item without an owner; the table takes it over in setItem.
QTableWidgetItem* cell(const QString& text, Qt::Alignment horizontal)
{
    auto* item = new QTableWidgetItem(text);
    item->setTextAlignment(horizontal | Qt::AlignVCenter);
    item->setFlags(item->flags() & ~(Qt::ItemIsSelectable | Qt::ItemIsEditable));
    return item;
}

// The title bar row shared by both forms.
QWidget* buildTitleBar(QWidget* parent, int height, const QMargins& margins, QLabel** title,
                       QPushButton** close)
{
    auto* bar = new QWidget(parent);
    bar->setObjectName(QStringLiteral("m_widgetTittle"));
    bar->setFixedHeight(height);
    auto* outer = new QHBoxLayout(bar);
    outer->setObjectName(QStringLiteral("horizontalLayout_4"));
    outer->setSpacing(0);
    outer->setContentsMargins(margins);
    auto* row = new QHBoxLayout();
    row->setObjectName(QStringLiteral("m_horizontalLayoutTittle"));
    row->setSpacing(6);
    // Only the bottom margin is fixed here. The other three are read back first, so they keep the
    // defaults of the style.
    const QMargins m = row->contentsMargins();
    row->setContentsMargins(m.left(), m.top(), m.right(), 0);
    outer->addLayout(row);
    auto* picture = new QLabel(bar);
    picture->setObjectName(QStringLiteral("m_labelPicture"));
    picture->setFixedSize(0, 20);
    row->addWidget(picture);
    *title = new QLabel(bar);
    (*title)->setObjectName(QStringLiteral("m_labelTittle"));
    (*title)->setFixedHeight(25);
    row->addWidget(*title);
    *close = new QPushButton(bar);
    (*close)->setObjectName(QStringLiteral("m_closeButton"));
    (*close)->setFixedSize(20, 20);
    row->addWidget(*close);
    return bar;
}

// The buttons belong to parent, but the row itself has no owner until the caller adds it to a
// layout. The two spacers keep the pair of buttons centred.
QHBoxLayout* buildButtonRow(QWidget* parent, QPushButton** ok, QPushButton** cancel)
{
    auto* row = new QHBoxLayout();
    row->setObjectName(QStringLiteral("horizontalLayout"));
    row->setSpacing(20);
    const QMargins m = row->contentsMargins();
    row->setContentsMargins(m.left(), 0, m.right(), m.bottom());
    row->addItem(expanding());
    *ok = new QPushButton(parent);
    (*ok)->setObjectName(QStringLiteral("m_OKButton"));
    (*ok)->setFixedSize(86, 32);
    row->addWidget(*ok);
    *cancel = new QPushButton(parent);
    (*cancel)->setObjectName(QStringLiteral("m_cancelButton"));
    (*cancel)->setFixedSize(86, 32);
    row->addWidget(*cancel);
    row->addItem(expanding());
    return row;
}

} // namespace

// ---------------------------------------------------------------------------

CTradeConfirmDialog::CTradeConfirmDialog(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("CTradeConfirmDialog"));
    resize(280, 229);
    setMinimumWidth(280);
    auto* layout = new QVBoxLayout(this);
    layout->setObjectName(QStringLiteral("verticalLayout"));
    layout->setSpacing(10);
    layout->setContentsMargins(1, 1, 1, 15);
    m_widgetTittle = buildTitleBar(this, 26, QMargins(5, 0, 0, 0), &m_labelTittle, &m_closeButton);
    layout->addWidget(m_widgetTittle);

    m_contentWidget = new QWidget(this);
    m_contentWidget->setObjectName(QStringLiteral("widget"));
    auto* contentRow = new QHBoxLayout(m_contentWidget);
    contentRow->setObjectName(QStringLiteral("horizontalLayout_2"));
    contentRow->addItem(expanding());
    m_tableWidget = new QTableWidget(m_contentWidget);
    m_tableWidget->setObjectName(QStringLiteral("m_tableWidget"));
    m_tableWidget->setMaximumWidth(280);
    setupTable(m_tableWidget, 2);
    contentRow->addWidget(m_tableWidget);
    contentRow->addItem(expanding());
    layout->addWidget(m_contentWidget, 1);

    auto* checkRow = new QHBoxLayout();
    checkRow->setObjectName(QStringLiteral("horizontalLayout_3"));
    const QMargins cm = checkRow->contentsMargins();
    checkRow->setContentsMargins(cm.left(), cm.top(), cm.right(), 4);
    checkRow->addItem(new QSpacerItem(45, 20, QSizePolicy::Fixed, QSizePolicy::Minimum));
    m_checkBoxSetting = new CCheckBox(this);
    m_checkBoxSetting->setObjectName(QStringLiteral("m_checkBoxSetting"));
    checkRow->addWidget(m_checkBoxSetting);
    checkRow->addItem(expanding());
    layout->addLayout(checkRow);
    layout->addLayout(buildButtonRow(this, &m_OKButton, &m_cancelButton));

    setWindowTitle(tr("Order Confirm"));
    m_labelTittle->setText(tr("Order Confirm"));
    m_checkBoxSetting->setText(tr("Don't show it again"));
    m_OKButton->setText(tr("OK"));
    m_cancelButton->setText(tr("Cancel"));

    // Replacing the window flags hides a visible widget, so this belongs in the constructor,
    // before the dialog is shown.
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    // The dialog deletes itself once it is closed, so it must be created with new.
    setAttribute(Qt::WA_DeleteOnClose);
    // Asks for the smallest size allowed: the width stops at the minimum of 280 and the layout's
    // minimum decides the height.
    resize(0, 0);
    connect(m_OKButton, &QPushButton::clicked, this, &CTradeConfirmDialog::onOKbuttonClick);
    connect(m_closeButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_cancelButton, &QPushButton::clicked, this, &QDialog::reject);
    // These names replace the ones the build helpers gave, and are the ones a style sheet selector
    // or a lookup by name has to use. The OK button gets its final name only when an order is
    // filled in.
    m_closeButton->setObjectName(QStringLiteral("closeButton"));
    m_widgetTittle->setObjectName(QStringLiteral("widgetTittle"));
    m_tableWidget->setObjectName(QStringLiteral("tableWidget"));
    m_labelTittle->setObjectName(QStringLiteral("labelTittle"));
    m_cancelButton->setObjectName(QStringLiteral("cancelButton"));
    m_tableWidget->horizontalHeader()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    // Enter confirms the order while no other button has the focus.
    m_OKButton->setDefault(true);
}

CTradeConfirmDialog::~CTradeConfirmDialog() = default;

// A variant that cannot be converted to OrderConfirmInfo is treated as a default-constructed one
// rather than refused.
void CTradeConfirmDialog::setConfirmInfo(QVariant info, QString text)
{
    Q_UNUSED(text);
    fillConfirmTable(info.canConvert<OrderConfirmInfo>() ? info.value<OrderConfirmInfo>()
                                                         : OrderConfirmInfo());
}

// The order of the calls is the order of the rows on screen. Fields without a value leave no gap,
// since addConfirmRow skips them.
void CTradeConfirmDialog::fillConfirmTable(const OrderConfirmInfo& info)
{
    m_rowCount = 0;
    addConfirmRow(tr("Account"), info.account);
    addConfirmRow(tr("Symbol"), info.symbol);
    if (info.priceMode != 6)
        addConfirmRow(tr("Price"), info.price);
    addConfirmRow(tr("Qty"), info.quantity);
    addConfirmRow(tr("Trigger.P"), info.triggerPrice);
    addConfirmRow(tr("Profit"), info.profit);
    addConfirmRow(tr("Loss"), info.loss);
    addConfirmRow(tr("Toler"), info.tolerance);
    addConfirmRow(tr("Step"), info.step);
    addConfirmRow(tr("Type"), info.orderType);
    addConfirmRow(tr("Period"), info.period);
    addConfirmRow(tr("EndDate"), info.endDate);
    addConfirmRow(tr("T+1"), info.tPlusOne);
    addConfirmRow(tr("Inactive"), info.inactive);
    addConfirmRow(tr("LongSell/ShortSell"), info.shortSell);
    addConfirmRow(tr("Pre/Post"), info.prePost);
    addConfirmRow(tr("OpenClose"), info.openClose);
    // The confirming button carries the direction as its caption, so the user reads the side of
    // the order on the button that sends it on.
    m_OKButton->setText(info.direction);
    // The direction arrives as display text and is compared with the translated word, so it must
    // come in the same language. Anything other than Long, empty text included, takes the short
    // name.
    m_OKButton->setObjectName(info.direction == tr("Long") ? QStringLiteral("longButton")
                                                           : QStringLiteral("shortButton"));
    m_tableWidget->setFocusPolicy(Qt::NoFocus);
    m_labelTittle->setText(tr("Order Confirm"));
    // Has to come after the last row is added, since the width below is taken from the measured
    // columns.
    m_tableWidget->resizeColumnsToContents();
    // The stretched value column never gets narrower than the header's
    // default section, whatever its text needs: the table keeps room for it.
    const int values = qMax(m_tableWidget->columnWidth(1), m_tableWidget->horizontalHeader()->defaultSectionSize());
    // With a label column of 90 and a value column of 70 the default section of 100 wins, giving
    // 90 + 100 + 30 = 220; a value column of 130 gives 250. The fixed width also replaces the
    // maximum of 280 set in the constructor.
    m_tableWidget->setFixedWidth(m_tableWidget->columnWidth(0) + values + 30);
}

void CTradeConfirmDialog::addConfirmRow(const QString& label, const QString& value)
{
    // An empty value means the order does not use this field, and returning before the counter
    // moves keeps the rows contiguous.
    if (value.isEmpty())
        return;
    // The row must exist before its cells are set and before its height is read.
    m_tableWidget->insertRow(m_rowCount);
    m_tableWidget->setItem(m_rowCount, 0, cell(label, Qt::AlignLeft));
    m_tableWidget->setItem(m_rowCount, 1, cell(value, Qt::AlignRight));
    // The content area grows by each added row, because the table cannot scroll: three rows of 30
    // pixels add 90.
    m_contentWidget->setFixedHeight(m_contentWidget->height() + m_tableWidget->rowHeight(m_rowCount));
    ++m_rowCount;
}

void CTradeConfirmDialog::onOKbuttonClick()
{
    LOG_INFO("ui", QStringLiteral("[CTradeConfirmDialog] Buy button clicked"));
    // Accepting first means that the result is settled before anyone hears of the changed setting.
    // The deletion on close is deferred, so the check box can still be read and the signal sent
    // afterwards. After a cancel the tick is not reported.
    accept();
    if (m_checkBoxSetting->isChecked())
        emit confirmSettingChanged();
}

// A frameless window has no system title bar to drag it by, so the three mouse handlers pass their
// events to m_drag and then on to the base class.
void CTradeConfirmDialog::mousePressEvent(QMouseEvent* event)
{
    m_drag.press(event);
    QWidget::mousePressEvent(event);
}

void CTradeConfirmDialog::mouseMoveEvent(QMouseEvent* event)
{
    m_drag.move(this, event);
    QWidget::mouseMoveEvent(event);
}

void CTradeConfirmDialog::mouseReleaseEvent(QMouseEvent* event)
{
    // Called for whichever button is released, not just the left one.
    m_drag.release();
    QWidget::mouseReleaseEvent(event);
}

// ---------------------------------------------------------------------------

CComboTradeConfirmDialog::CComboTradeConfirmDialog(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("CComboTradeConfirmDialog"));
    resize(529, 358);
    auto* layout = new QVBoxLayout(this);
    layout->setObjectName(QStringLiteral("verticalLayout_3"));
    QWidget* titleBar = buildTitleBar(this, 30, QMargins(0, 0, 0, 6), &m_labelTittle, &m_closeButton);
    layout->addWidget(titleBar);

    auto* body = new QWidget(this);
    body->setObjectName(QStringLiteral("widget"));
    auto* bodyLayout = new QVBoxLayout(body);
    bodyLayout->setObjectName(QStringLiteral("verticalLayout_2"));
    bodyLayout->setSpacing(0);
    bodyLayout->setContentsMargins(0, 0, 0, 0);
    auto* accountRow = new QHBoxLayout();
    accountRow->setObjectName(QStringLiteral("horizontalLayout_5"));
    const QMargins am = accountRow->contentsMargins();
    accountRow->setContentsMargins(6, 6, am.right(), 4);
    m_accountLabel = new QLabel(body);
    m_accountLabel->setObjectName(QStringLiteral("m_accountLabel"));
    accountRow->addWidget(m_accountLabel);
    m_accountLineEdit = new QLineEdit(body);
    m_accountLineEdit->setObjectName(QStringLiteral("m_accountLineEdit"));
    // Disabled because the field only displays the account of the order.
    m_accountLineEdit->setEnabled(false);
    m_accountLineEdit->setFixedWidth(150);
    m_accountLineEdit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    accountRow->addWidget(m_accountLineEdit);
    accountRow->addItem(expanding());
    bodyLayout->addLayout(accountRow);
    auto* tables = new QVBoxLayout();
    tables->setObjectName(QStringLiteral("verticalLayout"));
    tables->setSpacing(6);
    // The two tables stand one above the other with a thin line between them, whatever their names
    // suggest: the first leg on top, the second below.
    m_tableWidgetLeft = new QTableWidget(body);
    m_tableWidgetLeft->setObjectName(QStringLiteral("m_tableWidgetLeft"));
    // Four columns hold two label and value pairs side by side, so even columns are labels and odd
    // ones values. The filling, the measuring and the delegate all rely on this.
    setupTable(m_tableWidgetLeft, 4);
    tables->addWidget(m_tableWidgetLeft);
    auto* frame = new QFrame(body);
    frame->setObjectName(QStringLiteral("frame"));
    frame->setFixedHeight(1);
    frame->setFrameShape(QFrame::StyledPanel);
    frame->setFrameShadow(QFrame::Raised);
    tables->addWidget(frame);
    m_tableWidgetright = new QTableWidget(body);
    m_tableWidgetright->setObjectName(QStringLiteral("m_tableWidgetright"));
    setupTable(m_tableWidgetright, 4);
    tables->addWidget(m_tableWidgetright);
    bodyLayout->addLayout(tables);
    layout->addWidget(body);

    auto* checkRow = new QHBoxLayout();
    checkRow->setObjectName(QStringLiteral("horizontalLayout_3"));
    const QMargins cm = checkRow->contentsMargins();
    checkRow->setContentsMargins(4, cm.top(), cm.right(), 4);
    m_checkBoxSetting = new CCheckBox(this);
    m_checkBoxSetting->setObjectName(QStringLiteral("m_checkBoxSetting"));
    checkRow->addWidget(m_checkBoxSetting);
    checkRow->addItem(expanding());
    layout->addLayout(checkRow);
    layout->addLayout(buildButtonRow(this, &m_OKButton, &m_cancelButton));

    setWindowTitle(tr("Order Confirm"));
    m_labelTittle->setText(tr("Combo Order Confirm"));
    m_accountLabel->setText(tr("Account"));
    m_checkBoxSetting->setText(tr("Don't show it again"));
    m_OKButton->setText(tr("Confirm"));
    m_cancelButton->setText(tr("Cancel"));

    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setAttribute(Qt::WA_DeleteOnClose);
    resize(0, 0);
    connect(m_OKButton, &QPushButton::clicked, this, &CComboTradeConfirmDialog::onOKbuttonClick);
    connect(m_closeButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_cancelButton, &QPushButton::clicked, this, &QDialog::reject);
    m_OKButton->setDefault(true);
    m_closeButton->setObjectName(QStringLiteral("closeButton"));
    titleBar->setObjectName(QStringLiteral("widgetTittle"));
    // Both tables share one name, so a single style rule covers both, but a lookup by name cannot
    // tell them apart.
    m_tableWidgetLeft->setObjectName(QStringLiteral("tableWidget"));
    m_tableWidgetright->setObjectName(QStringLiteral("tableWidget"));
    m_labelTittle->setObjectName(QStringLiteral("labelTittle"));
    m_cancelButton->setObjectName(QStringLiteral("cancelButton"));
    // Unlike in the single form, the name is fixed here and does not follow the direction of a
    // leg; each leg shows its direction as a table entry instead.
    m_OKButton->setObjectName(QStringLiteral("shortButton"));
    m_accountLabel->setObjectName(QStringLiteral("labelType"));
    frame->setObjectName(QStringLiteral("line"));
    m_tableWidgetLeft->horizontalHeader()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    m_tableWidgetright->horizontalHeader()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    // A view does not own its delegate. The dialog is its parent and deletes it, and one instance
    // serves both tables.
    auto* delegate = new ComboTradeConfirmItemDelegate(this);
    m_tableWidgetLeft->setItemDelegate(delegate);
    m_tableWidgetright->setItemDelegate(delegate);
}

CComboTradeConfirmDialog::~CComboTradeConfirmDialog() = default;

void CComboTradeConfirmDialog::setConfirmInfo(QVariant info, QString text)
{
    Q_UNUSED(text);
    // A variant holding something else yields an empty list, and the form is then left as it was
    // built.
    const auto legs = info.value<QList<ComboOrderConfirmInfo>>();
    if (legs.isEmpty())
        return;
    fillLegTable(m_tableWidgetLeft, &m_leftHeight, legs.at(0));
    // One leg fills the left table only; a third or later leg is not shown.
    if (legs.size() > 1)
        fillLegTable(m_tableWidgetright, &m_rightHeight, legs.at(1));
    // The account is taken from the first leg alone and shown once for the whole combination.
    m_accountLineEdit->setText(legs.at(0).account);
}

// Fills one table, then measures both again, so that after the last leg the two have the same
// width. The height is counted per table through tableHeight, while the two position counters are
// shared.
void CComboTradeConfirmDialog::fillLegTable(QTableWidget* table, int* tableHeight,
                                            const ComboOrderConfirmInfo& info)
{
    // The counters still hold the end position of the previous leg; without the reset the second
    // table would start at a row it does not have.
    m_itemCounter = 0;
    m_rowIndex = 0;
    addConfirmItem(table, tableHeight, tr("Symbol"), info.symbol);
    if (info.priceMode != 6)
        addConfirmItem(table, tableHeight, tr("Price"), info.price);
    addConfirmItem(table, tableHeight, tr("Qty"), info.quantity);
    addConfirmItem(table, tableHeight, tr("Trigger.P"), info.triggerPrice);
    addConfirmItem(table, tableHeight, tr("Profit"), info.profit);
    addConfirmItem(table, tableHeight, tr("Loss"), info.loss);
    addConfirmItem(table, tableHeight, tr("Toler"), info.tolerance);
    addConfirmItem(table, tableHeight, tr("Step"), info.step);
    addConfirmItem(table, tableHeight, tr("Type"), info.orderType);
    addConfirmItem(table, tableHeight, tr("EndDate"), info.endDate);
    addConfirmItem(table, tableHeight, tr("Period"), info.period);
    addConfirmItem(table, tableHeight, tr("T+1"), info.tPlusOne);
    addConfirmItem(table, tableHeight, tr("Inactive"), info.inactive);
    addConfirmItem(table, tableHeight, tr("LongSell/ShortSell"), info.shortSell);
    addConfirmItem(table, tableHeight, tr("OpenClose"), info.openClose);
    addConfirmItem(table, tableHeight, tr("Direction"), info.direction);
    // Each column as wide as its texts (the last takes what is left): four
    // shared stretched columns cut the longer labels in some languages.
    int width = 400;
    // The wider table decides for both, with 400 as the floor: needs of 460 and 380 give 460
    // twice, needs of 350 and 380 give 400. A table not filled yet has no rows and asks for
    // nothing beyond its frame.
    for (QTableWidget* t : {m_tableWidgetLeft, m_tableWidgetright}) {
        QHeaderView* header = t->horizontalHeader();
        t->setFocusPolicy(Qt::NoFocus);
        // A section that sizes itself to its contents ignores resizeSection. The constructor put
        // column 1 in that mode, so it is lifted before the widths are set.
        header->setSectionResizeMode(QHeaderView::Interactive);
        // Measured in the themed font the cells are drawn in, with the
        // insets the delegate draws them at (labels 5 + 30, values 10).
        ensurePolished();
        t->ensurePolished();
        const QFontMetrics metrics(t->font());
        // The width set at the end is that of the whole widget, so the frame on both sides has to
        // be counted in.
        int needed = 2 * t->frameWidth();
        for (int c = 0; c < t->columnCount(); ++c) {
            // The allowance is the delegate's insets plus one spare pixel: 5 + 30 + 1 = 36 for a
            // label, 10 + 1 = 11 for a value. A label text of 60 pixels thus needs 96, a value
            // text of 40 needs 51. Change these together with the insets in paint, or texts get
            // cut.
            int column = 0;
            for (int r = 0; r < t->rowCount(); ++r)
                if (const QTableWidgetItem* item = t->item(r, c))
                    column = qMax(column, metrics.horizontalAdvance(item->text()) + (c % 2 == 0 ? 36 : 11));
            header->resizeSection(c, column);
            needed += column;
        }
        width = qMax(width, needed);
    }
    // Runs after both tables are measured, since the first cannot know what the second needs. The
    // narrower one gives the surplus to its stretched last column.
    for (QTableWidget* t : {m_tableWidgetLeft, m_tableWidgetright})
        t->setFixedWidth(width);
}

// Places the next label and value pair, filling a row from left to right before starting another.
void CComboTradeConfirmDialog::addConfirmItem(QTableWidget* table, int* tableHeight,
                                              const QString& label, const QString& value)
{
    // Skipped fields do not count, so the pairs that follow close up and no half row is left in
    // the middle.
    if (value.isEmpty())
        return;
    // An even count opens a new row, an odd one completes it and moves on. Five filled fields give
    // rows 0 and 1 in full and row 2 with only its left pair; at 30 pixels a row the height is 90,
    // as it grows only when a row is opened.
    if (m_itemCounter % 2 == 0) {
        table->insertRow(m_rowIndex);
        table->setItem(m_rowIndex, 0, cell(label, Qt::AlignLeft));
        table->setItem(m_rowIndex, 1, cell(value, Qt::AlignRight));
        *tableHeight += table->rowHeight(m_rowIndex);
    } else {
        table->setItem(m_rowIndex, 2, cell(label, Qt::AlignLeft));
        table->setItem(m_rowIndex, 3, cell(value, Qt::AlignRight));
        ++m_rowIndex;
    }
    table->setFixedHeight(*tableHeight);
    ++m_itemCounter;
}

void CComboTradeConfirmDialog::onOKbuttonClick()
{
    LOG_INFO("ui", QStringLiteral("[CComboTradeConfirmDialog] Buy button clicked"));
    // As in the single form, the dialog is accepted before the setting is reported, and it still
    // exists at that point.
    accept();
    if (m_checkBoxSetting->isChecked())
        emit confirmSettingChanged();
}

void CComboTradeConfirmDialog::mousePressEvent(QMouseEvent* event)
{
    m_drag.press(event);
    QWidget::mousePressEvent(event);
}

void CComboTradeConfirmDialog::mouseMoveEvent(QMouseEvent* event)
{
    m_drag.move(this, event);
    QWidget::mouseMoveEvent(event);
}

void CComboTradeConfirmDialog::mouseReleaseEvent(QMouseEvent* event)
{
    m_drag.release();
    QWidget::mouseReleaseEvent(event);
}

// ---------------------------------------------------------------------------

void ComboTradeConfirmItemDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                          const QModelIndex& index) const
{
    QColor labelColor;
    QColor valueColor;
    const int theme = UiData::instance()->getThemesType();
    // Value text is white in theme 0 and very dark in theme 3; the directions below replace it
    // with colours of their own.
    if (theme == 0) {
        labelColor = QColor(QStringLiteral("#62699D"));
        valueColor = QColor(QStringLiteral("#FFFFFF"));
    } else if (theme == 3) {
        labelColor = QColor(QStringLiteral("#546484"));
        valueColor = QColor(QStringLiteral("#121C32"));
    }
    const QString text = index.data(Qt::DisplayRole).toString();
    // The view uses one painter for all cells, so the pen set here must not carry over to the next
    // one.
    painter->save();
    // Draws the text and nothing else: the base class is not called, so its background, selection
    // and focus drawing do not appear.
    if (index.column() % 2 == 0) {
        painter->setPen(labelColor);
        // A label section measured at 96 pixels for a 60 pixel text leaves 96 - 35 = 61 to draw
        // in, so the text just fits.
        painter->drawText(option.rect.adjusted(5, 0, -30, 0), Qt::AlignLeft | Qt::AlignVCenter, text);
    } else {
        // The test is on the translated text and not on the row, so it colours whichever value
        // cell reads Long or Short.
        if (text == tr("Long"))
            valueColor = QColor(QStringLiteral("#0078FF"));
        else if (text == tr("Short"))
            valueColor = QColor(QStringLiteral("#FFC400"));
        painter->setPen(valueColor);
        painter->drawText(option.rect.adjusted(0, 0, -10, 0), Qt::AlignRight | Qt::AlignVCenter, text);
    }
    painter->restore();
}

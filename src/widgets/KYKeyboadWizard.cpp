/*
 * Offers a pop-up symbol search that asks the market data manager for matches and reports the
 * chosen symbol through symbolChangeSignal. Showing the widget empties the table, connects
 * updateData to the manager's answer signal and sends the first search; later edits send further
 * ones, and each answer rebuilds the rows. Mouse, arrow keys and Enter share m_selectedRow, where
 * -1 means that Enter takes the typed text instead of a row. setSearchText has to come before the
 * show, because showEvent searches for whatever the edit holds. Closing disconnects and resets the
 * search.
 */
#include "KYKeyboadWizard.h"

#include <QCloseEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "CommonTableView.h"
#include "TableItemModels.h"
#include "UIDataManage.h"
#include "UiMarketDataManage.h"

KYKeyboadWizard::KYKeyboadWizard(QWidget* parent)
    : QWidget(parent, Qt::Popup | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("KYKeyboadWizard"));
    resize(320, 230);
    setMinimumSize(320, 230);
    setMaximumSize(320, 234);
    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(6);
    const QMargins m = layout->contentsMargins();
    layout->setContentsMargins(0, 0, 0, m.bottom());

    auto* header = new QWidget(this);
    header->setObjectName(QStringLiteral("widget"));
    header->setFixedHeight(40);
    auto* headerRow = new QHBoxLayout(header);
    headerRow->setSpacing(0);
    headerRow->setContentsMargins(0, 10, 12, 0);
    auto* inner = new QHBoxLayout;
    inner->setSpacing(6);
    inner->setContentsMargins(16, 0, 0, 0);
    auto* icon = new QPushButton(header);
    icon->setObjectName(QStringLiteral("KYIconBtn"));
    icon->setFixedSize(100, 20);
    m_label = new QLabel(header);
    m_label->setObjectName(QStringLiteral("label"));
    m_label->setMaximumSize(120, 120);
    m_label->setStyleSheet(QStringLiteral("text-align:left;"));
    inner->addWidget(icon);
    inner->addWidget(m_label);
    inner->addStretch();
    headerRow->addLayout(inner);
    auto* close = new QPushButton(header);
    close->setObjectName(QStringLiteral("CloseBtn"));
    close->setFixedSize(20, 20);
    close->setCursor(Qt::PointingHandCursor);
    headerRow->addWidget(close);
    layout->addWidget(header);

    auto* line = new QFrame(this);
    line->setObjectName(QStringLiteral("line"));
    line->setFixedHeight(1);
    line->setFrameShape(QFrame::StyledPanel);
    line->setFrameShadow(QFrame::Raised);
    layout->addWidget(line);

    auto* input = new QWidget(this);
    input->setObjectName(QStringLiteral("InputWidget"));
    input->setMinimumSize(290, 35);
    input->setFixedHeight(35);
    auto* inputRow = new QHBoxLayout(input);
    inputRow->setSpacing(0);
    inputRow->setContentsMargins(5, 0, 12, 0);
    auto* inputColumn = new QVBoxLayout;
    inputColumn->setContentsMargins(9, 0, 9, 0);
    m_symbolEdit = new QLineEdit(input);
    m_symbolEdit->setObjectName(QStringLiteral("m_symbolEdit"));
    m_symbolEdit->setMinimumSize(264, 30);
    m_symbolEdit->setFixedHeight(30);
    inputColumn->addWidget(m_symbolEdit);
    inputRow->addLayout(inputColumn);
    auto* search = new QPushButton(input);
    search->setObjectName(QStringLiteral("seachbtn"));
    search->setFixedSize(14, 30);
    inputRow->addWidget(search);
    layout->addWidget(input);

    auto* tableArea = new QWidget(this);
    tableArea->setObjectName(QStringLiteral("widget_2"));
    auto* tableColumn = new QVBoxLayout(tableArea);
    tableColumn->setSpacing(0);
    tableColumn->setContentsMargins(0, 0, 0, 0);
    m_table = new CCommonTableView(tableArea);
    m_table->setObjectName(QStringLiteral("SearthTableView"));
    m_table->setMinimumSize(288, 128);
    m_table->setMaximumHeight(128);
    tableColumn->addWidget(m_table);
    layout->addWidget(tableArea);

    // The model gets no parent and a Qt view does not own its model, so the destructor has to
    // delete it.
    m_model = new CCommonTableItemModel(nullptr);
    m_model->setHeaderItem(0, new QStandardItem(tr("Symbol")), 0);
    m_model->setHeaderItem(1, new QStandardItem(tr("Name")), 0);
    m_model->setHeaderItem(2, new QStandardItem(tr("Exchange")), 0);
    m_table->setModel(m_model);
    m_table->setColumnWidth(0, 80);
    m_table->setColumnWidth(1, 140);
    m_table->setColumnWidth(2, 60);
    m_table->horizontalHeader()->hide();
    m_table->setGridShown(false);

    connect(close, &QPushButton::clicked, this, &KYKeyboadWizard::onCloseClicked);
    // textEdited fires for user edits only, so the setText in setSearchText neither starts a
    // search nor closes the wizard.
    connect(m_symbolEdit, &QLineEdit::textEdited, this, &KYKeyboadWizard::onTextEdit);
    connect(m_table, &QAbstractItemView::clicked, this, &KYKeyboadWizard::onTableClicked);
    connect(m_table, &QAbstractItemView::entered, this, &KYKeyboadWizard::onMouseEnter);

    // Takes no effect while closeEvent ignores the event: Qt deletes the widget only after an
    // accepted close.
    setAttribute(Qt::WA_DeleteOnClose);
    setAttribute(Qt::WA_StyledBackground);
    // The focused line edit leaves Up, Down and Enter unhandled, so they travel up its parents to
    // this widget, where the filter catches them.
    installEventFilter(this);
    m_label->setText(tr("Keyboard wizard"));
}

KYKeyboadWizard::~KYKeyboadWizard()
{
    delete m_model;
}

// Change the manager while the wizard is closed: closeEvent disconnects from the manager in force
// at that moment, which must be the one showEvent connected to.
void KYKeyboadWizard::setMarketDataManage(UiMarketDataManage* manager)
{
    m_manager = manager;
}

UiMarketDataManage* KYKeyboadWizard::manager() const
{
    return m_manager ? m_manager : CUIDataManage::instance()->getUiMarketDataManage();
}

// Key codes are compared as character codes: 48-57 are the digits, 65-90 the capitals, 97-122 the
// small letters. For example, 98 ('b') becomes 66 and gives "B", while 32 (space) gives an empty
// string.
QString KYKeyboadWizard::keyText(int key)
{
    if ((key >= 48 && key <= 57) || (key >= 65 && key <= 90))
        return QString(QChar(key));
    if (key >= 97 && key <= 122)
        return QString(QChar(key - 32));
    return QString();
}

// With the owner's bottom-right corner at (1200, 900) on the screen and a wizard of 320 x 230, the
// result is (1200 - 50 - 320, 900 - 50 - 230) = (830, 620).
QPoint KYKeyboadWizard::placement(const QWidget* owner, const QSize& wizardSize)
{
    const QPoint bottomRight = owner->mapToGlobal(QPoint(owner->width(), owner->height()));
    return bottomRight - QPoint(50, 50) - QPoint(wizardSize.width(), wizardSize.height());
}

void KYKeyboadWizard::setSearchText(const QString& text)
{
    // An empty text leaves the edit alone, so the next show searches for what was typed last.
    if (!text.isEmpty())
        m_symbolEdit->setText(text);
}

void KYKeyboadWizard::clearRows()
{
    m_model->removeRows(0, m_model->rowCount());
}

void KYKeyboadWizard::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    m_symbolEdit->setFocus(Qt::OtherFocusReason);
    clearRows();
    // The rows are gone, so is a selection left from the last search: Enter
    // before the first answer takes the typed text.
    m_selectedRow = -1;
    if (UiMarketDataManage* m = manager()) {
        // Unique: a wizard shown again without closing takes each answer once.
        connect(m, &UiMarketDataManage::fuzzySearchResultSignal, this, &KYKeyboadWizard::updateData,
                Qt::UniqueConnection);
        // Sent last, after the clearing and the connection, so that an answer emitted during the
        // call itself is received and its rows stay.
        m->fuzzySearch(m_symbolEdit->text());
    }
}

void KYKeyboadWizard::closeEvent(QCloseEvent* event)
{
    if (UiMarketDataManage* m = manager()) {
        disconnect(m, &UiMarketDataManage::fuzzySearchResultSignal, this, &KYKeyboadWizard::updateData);
        m->resetFuzzySearch();
    }
    // Ignoring the event keeps the object alive for the next show; hide() then takes it off the
    // screen.
    event->ignore();
    hide();
}

void KYKeyboadWizard::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        m_label->setText(tr("Keyboard wizard"));
    QWidget::changeEvent(event);
}

void KYKeyboadWizard::onTextEdit(const QString& text)
{
    // Deleting the last character ends the search as the close button does; no empty search is
    // sent.
    if (text.isEmpty()) {
        close();
        return;
    }
    if (UiMarketDataManage* m = manager())
        m->fuzzySearch(text);
}

void KYKeyboadWizard::updateData(const QList<market_quote::FuzzySearchResults>& results)
{
    clearRows();
    // A row number belongs to one answer only: row 2 of the new list may be another symbol, so the
    // choice starts over.
    m_selectedRow = -1;
    for (int i = 0; i < results.size(); ++i) {
        const market_quote::FuzzySearchResults& r = results.at(i);
        if (r.symbol.isEmpty())
            continue;
        m_model->setThemeItem(i, 0, new QStandardItem(r.symbol));
        m_model->setThemeItem(i, 1, new QStandardItem(r.name));
        m_model->setThemeItem(i, 2, new QStandardItem(r.exchange));
    }
}

void KYKeyboadWizard::selectRow(int row)
{
    m_selectedRow = row;
    m_table->clearSelection();
    // Selecting through the view also moves its current index, and that index is where the Enter
    // branch reads the symbol.
    m_table->selectRow(row);
}

void KYKeyboadWizard::onMouseEnter(const QModelIndex& index)
{
    // Skips the row that is already chosen, so moving across its cells does not select it again.
    if (index.isValid() && index.row() != m_selectedRow)
        selectRow(index.row());
}

void KYKeyboadWizard::emitSymbol(const QString& symbol)
{
    if (!symbol.isEmpty())
        emit symbolChangeSignal(symbol);
}

void KYKeyboadWizard::onTableClicked(const QModelIndex& index)
{
    // Takes the symbol from column 0 whichever cell was clicked, and does so first, because an
    // answer arriving later would replace the rows behind the index.
    const QString symbol = index.isValid() ? m_model->index(index.row(), 0).data().toString() : QString();
    hide();
    emitSymbol(symbol);
    // A click ends the search as Enter does: the answer signal is let go
    // and the filter reset.
    close();
}

void KYKeyboadWizard::onCloseClicked()
{
    close();
}

bool KYKeyboadWizard::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    const int rows = m_model->rowCount();
    switch (key->key()) {
    case Qt::Key_Up:
        // Wraps around: with six rows, Up goes from 3 to 2, and from 0 or from no choice (-1) to
        // 5.
        selectRow(m_selectedRow <= 0 ? rows - 1 : m_selectedRow - 1);
        return true;
    case Qt::Key_Down:
        // With six rows, Down goes from 5 back to 0; from -1 it also reaches 0, the first row.
        selectRow(m_selectedRow < rows - 1 ? m_selectedRow + 1 : 0);
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter: {
        QString symbol;
        // Without a chosen row the text goes out as typed, whether or not the search found it. An
        // empty one emits nothing, yet the wizard still closes.
        if (m_selectedRow < 0) {
            symbol = m_symbolEdit->text();
        } else {
            hide();
            const QModelIndex current = m_table->currentIndex();
            if (current.isValid())
                symbol = m_model->index(current.row(), 0).data().toString();
        }
        emitSymbol(symbol);
        close();
        return true;
    }
    default:
        return QWidget::eventFilter(watched, event);
    }
}

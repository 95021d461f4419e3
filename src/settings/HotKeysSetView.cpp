/*
 * Lets the user capture one key combination per function and shows whether each is free, taken or
 * unset. The functions are read from the store, each permitted entry becomes a row with a capture
 * field, and the field's text is tried out as a real system-wide shortcut to get its status. A
 * capture field reports old and new text synchronously, so the page can refuse a change that
 * clashes with another row before the field settles on it. m_keyRowMap records which row owns
 * which text. The page writes to the store only in saveHotkeySettings.
 */
#include "HotKeysSetView.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QCursor>
#include <QEvent>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QSpacerItem>
#include <QStyle>
#include <QTableWidget>
#include <QToolTip>
#include <QVBoxLayout>

#include "CheckBox.h"
#include "CommonMessageBox.h"
#include "DialogRunner.h"
#include "GlobalShortcut.h"
#include "LogThread.h"
#include "LoginDataManager.h"
#include "WidgetHelpers.h"

namespace {

// Part of the stored table, the plain "None" marks an unset combination; the
// field shows its translation.
const QLatin1String kPlainNone("None");

// Translated on every call, so the result follows the current language; do not cache it.
QString translatedNone()
{
    return QCoreApplication::translate("HotKeysSetView", "None");
}

bool isUnsetText(const QString& text)
{
    const QString t = text.trimmed();
    return t.isEmpty() || t == kPlainNone || t == translatedNone();
}

// The one-modifier and two-modifier sets a combination may use, with the
// prefix the page writes.
QString modifierPrefix(Qt::KeyboardModifiers modifiers)
{
    // Ctrl with a numeric keypad key carries the keypad bit too; without this step the exact
    // comparisons below would fail.
    const Qt::KeyboardModifiers m = modifiers & ~Qt::KeypadModifier;
    if (m == Qt::ControlModifier)
        return QStringLiteral("Ctrl+");
    if (m == Qt::ShiftModifier)
        return QStringLiteral("Shift+");
    if (m == Qt::AltModifier)
        return QStringLiteral("Alt+");
    if (m == (Qt::ControlModifier | Qt::ShiftModifier))
        return QStringLiteral("Ctrl+Shift+");
    if (m == (Qt::ShiftModifier | Qt::AltModifier))
        return QStringLiteral("Shift+Alt+");
    if (m == (Qt::ControlModifier | Qt::AltModifier))
        return QStringLiteral("Ctrl+Alt+");
    // Also reached for no modifier, for Meta and for Ctrl, Shift and Alt together; keyText then
    // treats the key as unmodified.
    return QString();
}

} // namespace

// ---------------------------------------------------------------- CShortCutsLineEdit

CShortCutsLineEdit::CShortCutsLineEdit()
{
    // textChanged and not textEdited: keyPressEvent and the page write through setText, which
    // textEdited does not report.
    connect(this, &QLineEdit::textChanged, this, &CShortCutsLineEdit::on_textChangeSlot);
    // Keeps input methods from inserting composed text without going through keyPressEvent.
    setAttribute(Qt::WA_InputMethodEnabled, false);
    // The "-" is escaped: in a class between "_" and "+" it would be a range
    // out of order, and the whole pattern invalid.
    setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("^[A-Za-z0-9`~!@#$%^&*()_\\-+=<>,.\\/]+$")), this));
}

// Builds the text for a key press, or an empty string when the key may not be used. Ctrl with key
// 0x41 gives "Ctrl+A"; a bare digit gives nothing, a bare letter its capital, and a bare F3 gives
// "F3".
QString CShortCutsLineEdit::keyText(int key, Qt::KeyboardModifiers modifiers)
{
    const bool digit = key >= 0x30 && key <= 0x39;
    const bool letter = (key >= 0x41 && key <= 0x5A) || (key >= 0x61 && key <= 0x7A);
    const bool function = key >= Qt::Key_F1 && key <= Qt::Key_F12;
    const bool page = key == Qt::Key_PageUp || key == Qt::Key_PageDown;
    if (!digit && !letter && !function && !page)
        return QString();
    const QString prefix = modifierPrefix(modifiers);
    if (!prefix.isEmpty()) {
        if (digit || letter)
            // From the key code: under Ctrl the event's text is a control character.
            return prefix + QChar(key).toUpper();
        // Qt's own text, which reads back as the same combination.
        const Qt::KeyboardModifiers m = modifiers & ~Qt::KeypadModifier;
        return QKeySequence(QKeyCombination(m, Qt::Key(key))).toString(QKeySequence::PortableText);
    }
    if (digit)
        return QString();
    if (function)
        return QStringLiteral("F%1").arg(key - Qt::Key_F1 + 1);
    if (key == Qt::Key_PageUp)
        return QStringLiteral("PgUp");
    if (key == Qt::Key_PageDown)
        return QStringLiteral("PgDn");
    return QString(QChar(key).toUpper());
}

void CShortCutsLineEdit::keyPressEvent(QKeyEvent* event)
{
    // Nothing is typed directly: only whole combinations replace the text.
    if (event->key() == Qt::Key_Backspace) {
        clear();
        return;
    }
    // An empty result leaves the field as it was, so a lone Ctrl or a refused key does not erase
    // the current combination.
    const QString text = keyText(event->key(), event->modifiers());
    if (!text.isEmpty())
        setText(text);
}

// m_preText is the last accepted text. From "Ctrl+A" to "Ctrl+B" the signal carries both; the page
// may call setRejectChange(true) while the signal runs, and the field then puts "Ctrl+A" back.
void CShortCutsLineEdit::on_textChangeSlot(const QString& str)
{
    // The mark is written by the page, which sets the row's status itself, so no signal is sent.
    if (str == translatedNone()) {
        m_preText = str;
        return;
    }
    // Ends the nested call that setText(m_preText) causes after a refusal.
    if (str == m_preText)
        return;
    if (str.isEmpty()) {
        const QString pre = m_preText;
        m_preText = str;
        emit textChangeSignal(pre, str);
        return;
    }
    const QChar last = str.at(str.size() - 1);
    if (last.unicode() >= 0x4E00 && last.unicode() <= 0x9FA5) {
        clear();
        return;
    }
    emit textChangeSignal(m_preText, str);
    if (m_rejectChange) {
        // Reset before setText, which re-enters this slot, so a refusal holds for one change only.
        // The page's slot runs inside the emit above, in the same thread, so its answer is already
        // here.
        m_rejectChange = false;
        setText(m_preText);
    } else {
        m_preText = str;
    }
}

void CShortCutsLineEdit::contextMenuEvent(QContextMenuEvent* event)
{
    // No pasting into a capture field; the clipboard itself is left alone.
    QMenu* menu = createStandardContextMenu();
    // The action is found by Qt's own translated label; the part after the tab is the shortcut
    // hint and is cut off first.
    const QString paste = QCoreApplication::translate("QLineEdit", "&Paste");
    for (QAction* action : menu->actions())
        if (action->text().section(QLatin1Char('\t'), 0, 0) == paste)
            action->setEnabled(false);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}

// ---------------------------------------------------------------- HotKeysSetView

HotKeysSetView::HotKeysSetView(QWidget* parent, CLoginDataManager* store)
    : QWidget(parent)
    , m_store(store)
{
    setObjectName(QStringLiteral("HotKeysSetView"));
    resize(415, 325);
    setMaximumSize(415, 325);
    auto* verticalLayout = new QVBoxLayout(this);
    verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    const QMargins defaults = verticalLayout->contentsMargins();
    verticalLayout->setContentsMargins(19, 14, defaults.right(), defaults.bottom());
    m_hotkeySetTable = new QTableWidget(this);
    m_hotkeySetTable->setObjectName(QStringLiteral("m_hotkeySetTable"));
    m_hotkeySetTable->setColumnCount(3);
    m_hotkeySetTable->horizontalHeader()->setHighlightSections(false);
    m_hotkeySetTable->verticalHeader()->setVisible(false);
    m_hotkeySetTable->verticalHeader()->setDefaultSectionSize(25);
    verticalLayout->addWidget(m_hotkeySetTable);
    auto* widget = new QWidget(this);
    widget->setObjectName(QStringLiteral("widget"));
    widget->setMinimumHeight(50);
    auto* horizontalLayout_3 = new QHBoxLayout(widget);
    horizontalLayout_3->setSpacing(0);
    horizontalLayout_3->setContentsMargins(0, 0, 0, 0);
    auto* horizontalLayout = new QHBoxLayout;
    m_enableKeysBox = new CCheckBox(widget);
    m_enableKeysBox->setObjectName(QStringLiteral("enableKeysBox"));
    horizontalLayout->addWidget(m_enableKeysBox);
    horizontalLayout->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    m_restoreButton = new QPushButton(widget);
    m_restoreButton->setObjectName(QStringLiteral("m_restoreButton"));
    m_restoreButton->setMinimumSize(120, 26);
    m_restoreButton->setMaximumSize(180, 26);
    m_restoreButton->setCursor(Qt::PointingHandCursor);
    horizontalLayout->addWidget(m_restoreButton);
    horizontalLayout_3->addLayout(horizontalLayout);
    verticalLayout->addWidget(widget);
    retranslateUi();

    LOG_INFO(LogModule::UI, QStringLiteral("[HotKeysSetView] Init HotKeysSetView"));
    // Must exist before fillHotkeyTable, which probes the keys with it. While it lives, the native
    // backend stays attached.
    m_probeShortcut = new QxtGlobalShortcut(this);

    m_hotkeySetTable->setObjectName(QStringLiteral("keySetTable"));
    m_restoreButton->setObjectName(QStringLiteral("restoreButton"));
    m_enableKeysBox->setObjectName(QStringLiteral("tradeInputClear"));
    m_hotkeySetTable->setColumnWidth(0, 215);
    m_hotkeySetTable->setColumnWidth(1, 90);
    m_hotkeySetTable->setColumnWidth(2, 90);
    m_hotkeySetTable->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    m_hotkeySetTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_hotkeySetTable->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_hotkeySetTable->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // itemEntered is emitted only with mouse tracking on.
    m_hotkeySetTable->setMouseTracking(true);
    connect(m_hotkeySetTable, &QTableWidget::itemEntered, this, &HotKeysSetView::onItemEnter);

    loadHotkeySettings();
    fillHotkeyTable();
    connect(m_restoreButton, &QPushButton::clicked, this, &HotKeysSetView::onRestorehotkeyConf);
}

HotKeysSetView::~HotKeysSetView()
{
    LOG_INFO(LogModule::UI, QStringLiteral("[HotKeysSetView] delete HotKeysSetView"));
}

void HotKeysSetView::setDialogRunner(std::shared_ptr<CDialogRunner> runner)
{
    m_runner = std::move(runner);
}

CLoginDataManager* HotKeysSetView::store() const
{
    return m_store ? m_store : CLoginDataManager::instance();
}

void HotKeysSetView::retranslateUi()
{
    setWindowTitle(tr("Form"));
    m_hotkeySetTable->setHorizontalHeaderLabels({tr("Function description"), tr("Key setting"), tr("Note")});
    m_enableKeysBox->setText(tr("Enable shortcut keys"));
    m_restoreButton->setText(tr("Reset shortcut settings"));
}

void HotKeysSetView::loadHotkeySettings()
{
    m_hotkeyTable = store()->getShotcutKeyList();
    m_hotkeyMap = store()->getShotcutKey();
    // View parameter 4 is the enable switch: saved as 0 or 1, and a non-zero value reads as on.
    m_enableKeysBox->setChecked(store()->getViewParam(4) != 0);
}

QTableWidgetItem* HotKeysSetView::statusItem(int status) const
{
    QString text;
    switch (status) {
    case Normal: text = tr("Normal"); break;
    case Occupied: text = tr("Already occupied by other software"); break;
    default: text = tr("Not set"); break;
    }
    auto* item = new QTableWidgetItem(text);
    // saveHotkeySettings reads the status from here, because the visible text changes with the
    // language.
    item->setData(Qt::UserRole, status);
    return item;
}

void HotKeysSetView::setStatus(int row, int status)
{
    m_hotkeySetTable->setItem(row, 2, statusItem(status));
    // The note is read whole: its column grows to the longest status (the
    // table scrolls sideways), never below its usual width.
    QTableWidgetItem* item = m_hotkeySetTable->item(row, 2);
    // With a 150-pixel text and a margin of 3 this gives 150 + 6 + 8 = 164, which widens the usual
    // 90-pixel column.
    const int needed = m_hotkeySetTable->fontMetrics().horizontalAdvance(item->text())
                       + 2 * m_hotkeySetTable->style()->pixelMetric(QStyle::PM_FocusFrameHMargin) + 8;
    if (needed > m_hotkeySetTable->columnWidth(2))
        m_hotkeySetTable->setColumnWidth(2, needed);
}

// Registers the combination and releases it at once, so the page holds none afterwards. Occupied
// therefore also covers a pair that another shortcut object in this process has registered.
int HotKeysSetView::probe(const QString& text)
{
    // Read through the key-text helper, so that "PgDn" is Page Down; a text
    // that names no key gives an empty sequence, which the probe refuses.
    const QKeySequence sequence(keyTextToKeyCode(text, 1));
    if (m_probeShortcut->setShortcut(sequence)) {
        m_probeShortcut->unSetShortcut(sequence);
        return Normal;
    }
    return Occupied;
}

void HotKeysSetView::fillHotkeyTable()
{
    m_hotkeySetTable->clearContents();
    m_hotkeySetTable->setRowCount(0);
    m_keyRowMap.clear();
    m_languageIndex = store()->getViewParam(3);
    m_hotkeySetTable->setHorizontalHeaderLabels({tr("Function description"), tr("Key settings"), tr("Note")});

    for (int i = 0; i < m_hotkeyTable.size(); ++i) {
        const HotkeyEntry entry = m_hotkeyTable.at(i);
        if (BaseConfig::isHotkeyForbidden(uint(entry.hotkeyType)))
            continue;
        const int r = m_hotkeySetTable->rowCount();
        m_hotkeySetTable->insertRow(r);
        auto* field = new CShortCutsLineEdit;
        field->setProperty("hotkeyType", entry.hotkeyType);
        // Row and table index differ once a forbidden entry is skipped: if entry 1 is left out,
        // entry 2 sits in row 1 and carries index 2. saveHotkeySettings writes back by this index.
        field->setProperty("index", i);
        const QString key = entry.key.trimmed();
        const bool unset = isUnsetText(key);
        // A mark saved in some language is the plain mark from here on, so
        // that it still reads as unset after a language switch.
        if (unset && !key.isEmpty())
            m_hotkeyTable[i].key = kPlainNone;
        // An unset combination shows the translated mark, whatever language
        // it was stored under.
        field->setText(unset && !key.isEmpty() ? translatedNone() : key);
        m_hotkeySetTable->setCellWidget(r, 1, field);
        // The name under key 2 stands in when the current language has none.
        const QString name = entry.names.value(m_languageIndex, entry.names.value(2));
        m_hotkeySetTable->setItem(r, 0, new QTableWidgetItem(name));
        setStatus(r, unset ? NotSet : probe(key));
        // Connected after the first setText, so filling the table does not count as an edit.
        connect(field, &CShortCutsLineEdit::textChangeSignal, this, &HotKeysSetView::onTextChange);
        if (!unset)
            m_keyRowMap.insert(key, r);
    }
    m_hotkeySetTable->viewport()->update();
}

int HotKeysSetView::rowOf(QObject* field) const
{
    for (int r = 0; r < m_hotkeySetTable->rowCount(); ++r)
        if (m_hotkeySetTable->cellWidget(r, 1) == field)
            return r;
    return m_hotkeySetTable->currentRow();
}

// Handles one reported edit: settles a clash, moves the text in m_keyRowMap and probes the new
// combination. If row 0 goes from "Ctrl+A" to "Ctrl+B" while row 1 holds "Ctrl+B", a yes gives row
// 1 the unset mark, drops "Ctrl+A" from the map and maps "Ctrl+B" to 0.
void HotKeysSetView::onTextChange(QString preText, QString text)
{
    // The row of the field that reported: the table's current row does not
    // follow the keyboard focus into a cell's field.
    auto* field = qobject_cast<CShortCutsLineEdit*>(sender());
    const int row = field ? rowOf(field) : m_hotkeySetTable->currentRow();
    if (row < 0)
        return;
    if (!text.isEmpty() && m_keyRowMap.contains(text) && m_keyRowMap.value(text) != row) {
        const int other = m_keyRowMap.value(text);
        const QString otherName = m_hotkeySetTable->item(other, 0) ? m_hotkeySetTable->item(other, 0)->text()
                                                                   : QString();
        CommonMessageBox box(
            0, tr("Question"),
            tr("The hotkey you set have already been occupied by \"%1\". Are you sure to replace it?").arg(otherName),
            this);
        const int answer = m_runner ? m_runner->exec(&box) : box.exec();
        if (answer != 1) {
            // Nothing has been changed yet, so returning here leaves the map and statuses as they
            // were, and the field restores its old text once the signal returns.
            if (field)
                field->setRejectChange(true);
            return;
        }
        // The mark makes the other field send no signal, so this slot is not re-entered and the
        // other row's status has to be set here.
        if (auto* otherField = qobject_cast<CShortCutsLineEdit*>(m_hotkeySetTable->cellWidget(other, 1)))
            otherField->setText(translatedNone());
        setStatus(other, NotSet);
        m_keyRowMap.insert(text, row);
    }
    // Frees the old text, so that another row can take it without a question. An empty or unset
    // old text is not in the map, and this does nothing.
    m_keyRowMap.remove(preText);
    int status = NotSet;
    if (!text.isEmpty()) {
        m_keyRowMap.insert(text, row);
        status = probe(text);
    }
    setStatus(row, status);
    m_modified = true;
}

void HotKeysSetView::onRestorehotkeyConf()
{
    m_modified = true;
    // The defaults go into m_hotkeyTable first, because fillHotkeyTable builds the rows from it.
    BaseConfig::instance()->getDefaultHotkeyMsgConf(m_hotkeyTable);
    fillHotkeyTable();
    repolishWidget(m_hotkeySetTable);
}

void HotKeysSetView::onItemEnter(QTableWidgetItem* item)
{
    // Column 1 holds the capture fields, so only the name and the note get a tip.
    if (!item || (item->column() != 0 && item->column() != 2))
        return;
    const QString text = item->text();
    QString longest;
    for (const QString& line : text.split(QLatin1Char('\n')))
        if (line.size() > longest.size())
            longest = line;
    const int width = QFontMetrics(font()).horizontalAdvance(longest) + 14;
    // A 201-pixel line gives 201 + 14 = 215, which just reaches the initial width of the name
    // column and shows the tip.
    if (width >= m_hotkeySetTable->columnWidth(item->column()))
        QToolTip::showText(QCursor::pos(), text, m_hotkeySetTable);
}

// Copies the fields back into the table and returns 1 if a key was edited or the defaults were
// restored since the last save, otherwise 0. Entries skipped as forbidden have no row and keep
// their values.
int HotKeysSetView::saveHotkeySettings()
{
    HotkeyCodeMap map;
    for (int r = 0; r < m_hotkeySetTable->rowCount(); ++r) {
        auto* field = qobject_cast<CShortCutsLineEdit*>(m_hotkeySetTable->cellWidget(r, 1));
        if (!field)
            continue;
        const int type = field->property("hotkeyType").toInt();
        const int index = field->property("index").toInt();
        if (index < 0 || index >= m_hotkeyTable.size())
            continue;
        QString key = field->text().trimmed();
        // The table keeps the plain mark, never a translation of it.
        if (key == translatedNone())
            key = kPlainNone;
        m_hotkeyTable[index].key = key;
        const QTableWidgetItem* status = m_hotkeySetTable->item(r, 2);
        // Only free combinations enter the code map; occupied and unset ones stay in the table
        // alone.
        if (status && status->data(Qt::UserRole).toInt() == Normal)
            map.insert(keyTextToKeyCode(key, 1), type);
    }
    m_hotkeyMap = map;
    store()->setShotcutKeyList(HotkeyTable(m_hotkeyTable));
    store()->setShotcutKey(HotkeyCodeMap(m_hotkeyMap));
    store()->setViewParam(4, m_enableKeysBox->isChecked() ? 1 : 0);
    const int modified = m_modified ? 1 : 0;
    m_modified = false;
    return modified;
}

void HotKeysSetView::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange) {
        // Names, marks and status texts are fixed when a row is built, so the rows are rebuilt for
        // the new language.
        fillHotkeyTable();
        retranslateUi();
        return;
    }
    QWidget::changeEvent(event);
}

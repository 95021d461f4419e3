/*
 * Builds one-line inputs for a price and a quantity: a label, an edit with small up and down
 * buttons, and a lock button. LineEditWithUpDown turns the arrow keys into clicks of its buttons;
 * the price and quantity lines connect those clicks to their own stepping slots and send the wheel
 * there too. The text in the edit is itself the current value, parsed when read and rewritten by
 * steps and corrections. A price line keeps the first security and spread table it is given until
 * resetPrice; resetQuantity leaves a quantity line without a step, and its buttons do nothing
 * until a new one is set.
 */
#include "PriceLines.h"

#include <QCoreApplication>
#include <QCursor>
#include <QEnterEvent>
#include <QEvent>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <cmath>
#include <cstdlib>
#include <functional>

#include "LogThread.h"
#include "ValueFormat.h"
#include "WidgetHelpers.h"

namespace {

void uiLog(const QString& text)
{
    LOG_INFO("ui", text);
}

// Digits are ASCII only: "\d" would let full-width or Arabic-Indic digits
// through, which then read as 0.
const char* kDecimalPattern = "^(-?[0]|-?[1-9][0-9]{0,5})(?:\\.[0-9]{1,8})?$|(^\\t?$)";
// One to six digits without a leading zero, then optionally an apostrophe and one to three digits:
// "108'16" passes, "0'16" does not. The second alternative accepts an empty edit, so that
// editingFinished still comes after the user has cleared the text.
const char* kFractionPattern = "^([1-9][0-9]{0,5})(?:'[0-9]{1,3})?$|(^\\t?$)";

} // namespace

bool isInUserHands(const QLineEdit* edit)
{
    // A null, hidden or disabled edit counts as not in use, even if its window still names it as
    // focus widget.
    if (!edit || !edit->isVisible() || !edit->isEnabled())
        return false;
    // The window's focus widget stays the edit while the window is inactive:
    // the user comes back to the text as they left it.
    return edit->hasFocus() || edit->window()->focusWidget() == edit;
}

// Returns the whole notches of 120 units in this turn and keeps the remainder in rest, so the
// small deltas of a fine wheel or touchpad add up. With rest 90 and a delta of 60 the sum is 150:
// one step, and 30 stays in rest.
int takeWheelSteps(int& rest, QPoint angleDelta)
{
    // A mostly sideways turn is no step and leaves rest as it was.
    if (angleDelta.y() == 0 || std::abs(angleDelta.x()) > std::abs(angleDelta.y()))
        return 0;
    // A reversal drops what was gathered the other way.
    if ((rest > 0 && angleDelta.y() < 0) || (rest < 0 && angleDelta.y() > 0))
        rest = 0;
    rest += angleDelta.y();
    // Integer division cuts toward zero, so both directions behave alike: -150 gives -1 step and
    // leaves -30.
    const int steps = rest / 120;
    rest -= steps * 120;
    return steps;
}

// Turns a wheel turn over the focused edit into whole up (true) or down
// (false) steps; a line whose edit has no focus ignores the wheel.
static void stepByWheel(QWheelEvent* event, LineEditWithUpDown* edit, int& rest, const std::function<void(bool)>& step)
{
    if (!edit->lineEdit()->hasFocus())
        return;
    const int steps = takeWheelSteps(rest, event->angleDelta());
    for (int i = 0; i < std::abs(steps); ++i)
        step(steps > 0);
    // Accepted even when no whole step came out, since the part turned is already counted in rest.
    event->accept();
}

// ------------------------------------------------------- LineEditWithUpDown

LineEditWithUpDown::LineEditWithUpDown(QWidget* parent) : QWidget(parent)
{
    auto* layout = new QHBoxLayout(this);
    layout->setObjectName(QStringLiteral("horizontalLayout"));
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    m_lineEdit = new QLineEdit(this);
    m_lineEdit->setObjectName(QStringLiteral("lineEdit"));
    m_lineEdit->setMinimumHeight(24);
    m_lineEdit->setMaximumHeight(32);
    m_lineEdit->setMaxLength(32767);
    m_lineEdit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_lineEdit->setFocusPolicy(Qt::StrongFocus);
    auto* buttons = new QVBoxLayout;
    buttons->setObjectName(QStringLiteral("verticalLayout"));
    buttons->setSpacing(0);
    buttons->setContentsMargins(0, 0, 5, 0);
    m_btnUp = new QPushButton(this);
    m_btnUp->setObjectName(QStringLiteral("btnUp"));
    m_btnDown = new QPushButton(this);
    m_btnDown->setObjectName(QStringLiteral("btnDown"));
    for (QPushButton* b : {m_btnUp, m_btnDown}) {
        b->setMaximumWidth(20);
        b->setMinimumHeight(10);
        b->setMaximumHeight(16);
        // Without NoFocus a press on a button would take the focus from the edit, and the filter
        // below would report that the user had left.
        b->setFocusPolicy(Qt::NoFocus);
        b->setCursor(Qt::PointingHandCursor);
        buttons->addWidget(b);
    }
    layout->addWidget(m_lineEdit);
    layout->addLayout(buttons);
    // The filter sees the edit's focus and key events before the edit itself handles them.
    m_lineEdit->installEventFilter(this);
    m_lineEdit->setProperty("SelectedState", QStringLiteral("none"));
    m_btnDown->setProperty("SelectedState", QStringLiteral("none"));
}

void LineEditWithUpDown::setEditEnabled(bool enabled)
{
    m_lineEdit->setEnabled(enabled);
    m_btnUp->setEnabled(enabled);
    m_btnDown->setEnabled(enabled);
}

// Only the edit and the down button carry the state; the up button has none. A style sheet does
// not follow a changed dynamic property by itself, hence the repolish of both.
void LineEditWithUpDown::setSelectedState(const QString& state)
{
    for (QWidget* w : {static_cast<QWidget*>(m_lineEdit), static_cast<QWidget*>(m_btnDown)}) {
        w->setProperty("SelectedState", state);
        repolishWidget(w);
    }
}

void LineEditWithUpDown::enterEvent(QEnterEvent* event)
{
    QWidget::enterEvent(event);
    // The focus look wins over hover: while the edit has the focus, the mouse coming or going
    // changes nothing.
    if (!m_lineEdit->hasFocus())
        setSelectedState(QStringLiteral("hover"));
}

void LineEditWithUpDown::leaveEvent(QEvent* event)
{
    QWidget::leaveEvent(event);
    if (!m_lineEdit->hasFocus())
        setSelectedState(QStringLiteral("none"));
}

// Tracks the edit's focus for its look and for userLeftSignal, and consumes Up and Down by
// returning true. Everything else goes on to the edit.
bool LineEditWithUpDown::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_lineEdit) {
        switch (event->type()) {
        case QEvent::FocusIn:
            setSelectedState(QStringLiteral("focus"));
            break;
        case QEvent::FocusOut: {
            // The mouse may still be over the widget when the focus goes, and no enter event would
            // follow to set the hover look, so the cursor position decides.
            setSelectedState(rect().contains(mapFromGlobal(QCursor::pos())) ? QStringLiteral("hover")
                                                                            : QStringLiteral("none"));
            // Another window for a moment (a menu, a pop-up, another program,
            // or this window closing) is no leaving. Otherwise the window's
            // focus widget is by now the one the focus went to.
            const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
            // This runs before the edit's own focus-out handling, so userLeftSignal comes ahead of
            // the editingFinished of the same focus loss. Listeners may still find the text as
            // typed, not yet rounded.
            if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason && !isInUserHands(m_lineEdit))
                emit userLeftSignal();
            break;
        }
        case QEvent::KeyPress: {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Up) {
                // click() does nothing on a disabled button, so the keys stop working together
                // with the buttons.
                m_btnUp->click();
                return true;
            }
            if (key == Qt::Key_Down) {
                m_btnDown->click();
                return true;
            }
            break;
        }
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// ------------------------------------------------------ SymbolPriceLineView

SymbolPriceLineView::SymbolPriceLineView(QWidget* parent) : QWidget(parent)
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("SymbolPriceLineView"));
    setWindowTitle(QStringLiteral("Form"));
    resize(238, 28);
    setFixedHeight(28);
    auto* layout = buildPriceRow(QCoreApplication::translate("SymbolPriceLineView", "Price"));
    m_btnPriceLock = new QPushButton(this);
    m_btnPriceLock->setFixedSize(20, 20);
    layout->addWidget(m_btnPriceLock);
    // Has to come last: it uses the label, the edit and the lock button, which must all exist by
    // then.
    connectParts();
}

// The taller form with an additional button between the edit and the lock. The TypedForm argument
// only selects this constructor; the additional button is connected by SymbolTypePriceLineView,
// not by connectParts.
SymbolPriceLineView::SymbolPriceLineView(TypedForm, QWidget* parent) : QWidget(parent)
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("SymbolTypePriceLineView"));
    setWindowTitle(QStringLiteral("Form"));
    resize(260, 31);
    setMinimumHeight(28);
    auto* layout = buildPriceRow(QCoreApplication::translate("SymbolTypePriceLineView", "Price"));
    m_btnFollowPrice = new QPushButton(this);
    m_btnFollowPrice->setObjectName(QStringLiteral("btnmore"));
    m_btnFollowPrice->setFixedSize(28, 28);
    m_btnFollowPrice->setFocusPolicy(Qt::NoFocus);
    auto* lockColumn = new QVBoxLayout;
    lockColumn->setObjectName(QStringLiteral("verticalLayout_2"));
    lockColumn->setSpacing(0);
    lockColumn->setContentsMargins(6, 0, 0, 0);
    m_btnPriceLock = new QPushButton(this);
    m_btnPriceLock->setFixedSize(20, 20);
    lockColumn->addWidget(m_btnPriceLock);
    layout->addWidget(m_btnFollowPrice);
    layout->addLayout(lockColumn);
    connectParts();
}

// The row both forms share: the outer layout holding the price label and
// the edit; the caller adds its buttons after them.
QHBoxLayout* SymbolPriceLineView::buildPriceRow(const QString& priceText)
{
    auto* layout = new QHBoxLayout(this);
    layout->setObjectName(QStringLiteral("horizontalLayout"));
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* inner = new QHBoxLayout;
    inner->setObjectName(QStringLiteral("horizontalLayout_3"));
    inner->setSpacing(1);
    m_labelPrice = new QLabel(priceText, this);
    m_labelPrice->setMinimumWidth(30);
    m_edit = new LineEditWithUpDown(this);
    inner->addWidget(m_labelPrice);
    inner->addWidget(m_edit);
    layout->addLayout(inner);
    return layout;
}

// The edit reports its focus loss while the children go: not to a half-destroyed line.
SymbolPriceLineView::~SymbolPriceLineView()
{
    disconnect(m_edit->lineEdit(), nullptr, this, nullptr);
}

void SymbolPriceLineView::connectParts()
{
    m_labelPrice->setObjectName(QStringLiteral("labelPrice"));
    m_btnPriceLock->setObjectName(QStringLiteral("btnPriceLock"));
    m_btnPriceLock->setFocusPolicy(Qt::NoFocus);
    m_btnPriceLock->setCursor(Qt::PointingHandCursor);
    m_btnPriceLock->setProperty("SelectedWidget", QStringLiteral("false"));
    setAttribute(Qt::WA_StyledBackground);
    // Decimal input applies until setSecurityInfo brings a security that may need the fraction
    // form.
    installValidator(false);
    m_edit->lineEdit()->setFocusPolicy(Qt::StrongFocus);
    connect(m_edit->upButton(), &QPushButton::clicked, this, &SymbolPriceLineView::onBtnPriceUpClicked);
    connect(m_edit->downButton(), &QPushButton::clicked, this, &SymbolPriceLineView::onBtnPriceDownClicked);
    connect(m_btnPriceLock, &QPushButton::clicked, this, &SymbolPriceLineView::onBtnPriceLockClicked);
    // editingFinished comes from Return or a focus loss, not from setText, so prices written by
    // setPrice or by a step do not emit priceChangedSignal themselves.
    connect(m_edit->lineEdit(), &QLineEdit::editingFinished, this, &SymbolPriceLineView::priceChangedSignal);
    connect(m_edit, &LineEditWithUpDown::userLeftSignal, this, &SymbolPriceLineView::userLeftSignal);
}

// Swaps the edit's input rule. A validator limits typing only: text written with setText is not
// held back by it, which is why checkPrice tests the value again.
void SymbolPriceLineView::installValidator(bool fraction)
{
    const QRegularExpression pattern(QString::fromLatin1(fraction ? kFractionPattern : kDecimalPattern));
    QLineEdit* edit = m_edit->lineEdit();
    const QValidator* old = edit->validator();
    edit->setValidator(new QRegularExpressionValidator(pattern, edit));
    // setValidator does not delete the previous validator. It is deleted only after the edit has
    // let go of it; otherwise one more would pile up under the edit with every change of security.
    delete old;
}

// Reads the text in the form of the current security. Empty or unreadable decimal text gives 0, so
// a caller cannot tell it from a typed 0 by the result alone.
double SymbolPriceLineView::priceOfText(const QString& text) const
{
    if (text.isEmpty())
        return 0;
    if (m_security.is_converted_score)
        return parseFractionPrice(text, m_security.price_multiplier, m_security.prcice_multiplier2,
                                  m_security.price_decimal);
    bool ok = false;
    const double v = QLocale::c().toDouble(text, &ok);
    return ok && std::isfinite(v) ? v : 0;
}

QString SymbolPriceLineView::textOfPrice(double price) const
{
    if (m_security.is_converted_score)
        return formatFractionPrice(price, m_security.price_multiplier, m_security.price_decimal);
    return m_spreadTable.formatPrice(price, 0);
}

// Takes a security once: until resetPrice allows another, further calls return true and change
// nothing. False means that the table gives no tick size at 1.0.
bool SymbolPriceLineView::setSecurityInfo(const market_quote::SecurityInfo& security, const CSpreadTable& table)
{
    if (m_securityTaken)
        return true;
    m_securityTaken = true;
    m_security = security;
    m_spreadTable = table;
    installValidator(security.is_converted_score);
    // m_lockedText is empty unless the line is locked. An unlocked line therefore starts blank for
    // the new security, while a line locked at "12.5" shows "12.5" again.
    m_edit->lineEdit()->setText(m_lockedText);
    if (m_spreadTable.getTickSizeAbove(1.0) < 1e-9) {
        if (m_enabled)
            m_edit->lineEdit()->clear();
        return false;
    }
    return true;
}

// Shows a price and remembers the reference used by the step buttons. The result is true without
// any text being written while no security has been taken.
bool SymbolPriceLineView::setPrice(double price, double reference)
{
    if (!std::isfinite(price) || !std::isfinite(reference))
        return false;
    // Stored before the refusals below, so a locked line, or one still without a security, has the
    // current reference for later steps.
    m_referencePrice = reference;
    if (!m_securityTaken)
        return true;
    // A price at the minimum is refused too, not only one below it. A locked line keeps its own
    // text.
    if (price <= m_spreadTable.getMinPrice() || m_locked)
        return false;
    // The tick is looked up at the sum of both values: price 0.5 with reference 100 asks for the
    // tick above 100.5. Without a tick there the old text is removed rather than left standing as
    // if it were current.
    if (m_spreadTable.getTickSizeAbove(price + m_referencePrice) < 1e-9) {
        m_edit->lineEdit()->clear();
        return false;
    }
    m_edit->lineEdit()->setText(textOfPrice(price));
    return true;
}

double SymbolPriceLineView::getPrice() const
{
    return priceOfText(m_edit->lineEdit()->text());
}

QString SymbolPriceLineView::getPriceText() const
{
    return m_edit->lineEdit()->text();
}

// Tests the typed price against the security's form, the table's limits and m_maxPrice. A refused
// decimal price is also cleared from an enabled edit; a refused fraction price stays for the user
// to correct.
bool SymbolPriceLineView::checkPrice()
{
    const QString text = m_edit->lineEdit()->text();
    if (m_security.is_converted_score) {
        // The form alone would let "0'000" through: an order at 0.
        if (!isValidFractionPrice(text, m_security.price_multiplier, m_security.prcice_multiplier2,
                                  m_security.price_decimal))
            return false;
        const double x = priceOfText(text);
        // Comparing with 1e-9 instead of 0 also refuses a tiny rounding remainder as a price.
        return std::isfinite(x) && std::fabs(x) > 1e-9 && x >= m_spreadTable.getMinPrice() && x <= m_maxPrice &&
               x <= m_spreadTable.getMaxPrice();
    }
    const double x = priceOfText(text);
    if (!m_spreadTable.isValidPrice(x) || x > m_maxPrice || x < m_spreadTable.getMinPrice()) {
        if (m_enabled)
            m_edit->lineEdit()->clear();
        return false;
    }
    return true;
}

// The minimum lives in the line's own copy of the spread table. setSecurityInfo replaces that
// copy, so a special minimum has to be set after it.
bool SymbolPriceLineView::setMinPrice(double price)
{
    return m_spreadTable.setMinPrice(price);
}

// Makes the line ready for another setSecurityInfo. The security, table and reference stay in
// place until they are replaced, and the lock is not released.
bool SymbolPriceLineView::resetPrice()
{
    if (m_enabled)
        m_edit->lineEdit()->clear();
    m_securityTaken = false;
    return true;
}

bool SymbolPriceLineView::clearPrice()
{
    if (m_enabled)
        m_edit->lineEdit()->clear();
    return true;
}

// While the line is locked only the flag changes and the edit stays disabled.
bool SymbolPriceLineView::setPriceEnabled(bool enabled)
{
    m_enabled = enabled;
    if (!m_locked)
        m_edit->setEditEnabled(enabled);
    return true;
}

bool SymbolPriceLineView::isPriceEnabled() const
{
    // Asks the edit, not m_enabled, so a line locked by its button reports false as well.
    return m_edit->lineEdit()->isEnabled();
}

void SymbolPriceLineView::setEditFocus()
{
    m_edit->lineEdit()->setFocus();
}

QLineEdit* SymbolPriceLineView::getLineEdit() const
{
    return m_edit->lineEdit();
}

bool SymbolPriceLineView::isInUserHands() const
{
    // The :: is needed because the member of the same name hides the free function.
    return ::isInUserHands(m_edit->lineEdit());
}

void SymbolPriceLineView::setLabelText(const QString& text)
{
    m_labelPrice->setText(text);
}

void SymbolPriceLineView::setLabelHidden(bool hidden)
{
    m_labelPrice->setHidden(hidden);
}

void SymbolPriceLineView::setLockBtnHidden(bool hidden)
{
    m_btnPriceLock->setHidden(hidden);
}

void SymbolPriceLineView::onBtnPriceUpClicked()
{
    uiLog(QStringLiteral("[%1] price up clicked").arg(QLatin1String(className())));
    // The wheel calls this slot directly, past the disabled state of the button, so the conditions
    // are tested here as well.
    if (!m_enabled || !m_edit->lineEdit()->isEnabled() || m_locked)
        return;
    // The button takes no focus itself, so the edit gets it here; the arrow keys and the wheel
    // then go on from the new price.
    m_edit->lineEdit()->setFocus();
    double next = 0;
    // stepTypedPrice works out the next price from the typed one, the reference and the upper
    // limit. When it returns false the text stays as it is.
    if (m_spreadTable.stepTypedPrice(getPrice(), m_referencePrice, true, m_maxPrice, next))
        m_edit->lineEdit()->setText(textOfPrice(next));
}

void SymbolPriceLineView::onBtnPriceDownClicked()
{
    uiLog(QStringLiteral("[%1]price down clicked").arg(QLatin1String(className())));
    if (!m_enabled || !m_edit->lineEdit()->isEnabled() || m_locked)
        return;
    m_edit->lineEdit()->setFocus();
    double next = 0;
    if (m_spreadTable.stepTypedPrice(getPrice(), m_referencePrice, false, m_maxPrice, next))
        m_edit->lineEdit()->setText(textOfPrice(next));
}

// Toggles the lock. Locking disables the edit and its step buttons, and setPrice then refuses new
// prices; unlocking enables them again.
void SymbolPriceLineView::onBtnPriceLockClicked()
{
    uiLog(QStringLiteral("[%1] Lockbutton clicked").arg(QLatin1String(className())));
    m_locked = !m_locked;
    m_enabled = !m_locked;
    m_edit->setEditEnabled(m_enabled);
    // Kept so that setSecurityInfo can put the locked price back for the next security. Unlocking
    // empties it, and the next security starts with a blank edit.
    m_lockedText = m_locked ? m_edit->lineEdit()->text() : QString();
    m_btnPriceLock->setProperty("SelectedWidget", m_locked ? QStringLiteral("true") : QStringLiteral("false"));
    repolishWidget(m_btnPriceLock);
}

void SymbolPriceLineView::wheelEvent(QWheelEvent* event)
{
    stepByWheel(event, m_edit, m_wheelRest, [this](bool up) {
        // Sent before every single step, so a listener still reads the old price here.
        emit signWheelChangePrice();
        if (up)
            onBtnPriceUpClicked();
        else
            onBtnPriceDownClicked();
    });
}

SymbolTypePriceLineView::SymbolTypePriceLineView(QWidget* parent) : SymbolPriceLineView(TypedForm{}, parent)
{
    connect(m_btnFollowPrice, &QPushButton::clicked, this, &SymbolTypePriceLineView::signFollowPriceClicked);
}

// The lock button follows the edit here, unlike in the base class, so the lock cannot be toggled
// while the line is off.
bool SymbolTypePriceLineView::setPriceEnabled(bool enabled)
{
    m_enabled = enabled;
    m_edit->setEditEnabled(enabled);
    m_btnPriceLock->setEnabled(enabled);
    return true;
}

// --------------------------------------------------- SymbolQuantityLineView

SymbolQuantityLineView::SymbolQuantityLineView(QWidget* parent) : QWidget(parent)
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("SymbolQuantityLineView"));
    setWindowTitle(QStringLiteral("Form"));
    resize(238, 28);
    setFixedHeight(28);
    auto* layout = new QHBoxLayout(this);
    layout->setObjectName(QStringLiteral("horizontalLayout"));
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* inner = new QHBoxLayout;
    inner->setObjectName(QStringLiteral("horizontalLayout_3"));
    inner->setSpacing(1);
    m_labelQuantity = new QLabel(tr("Qty"), this);
    m_labelQuantity->setObjectName(QStringLiteral("labelQuantity"));
    m_labelQuantity->setMinimumWidth(30);
    m_edit = new LineEditWithUpDown(this);
    inner->addWidget(m_labelQuantity);
    inner->addWidget(m_edit);
    m_btnQuantityLock = new QPushButton(this);
    m_btnQuantityLock->setObjectName(QStringLiteral("btnQuantityLock"));
    m_btnQuantityLock->setFixedSize(20, 20);
    m_btnQuantityLock->setFocusPolicy(Qt::NoFocus);
    m_btnQuantityLock->setCursor(Qt::PointingHandCursor);
    m_btnQuantityLock->setProperty("SelectedWidget", QStringLiteral("false"));
    layout->addLayout(inner);
    layout->addWidget(m_btnQuantityLock);
    setAttribute(Qt::WA_StyledBackground);

    QLineEdit* edit = m_edit->lineEdit();
    edit->setFocusPolicy(Qt::StrongFocus);
    // C locale without group separators: "1,000" would pass and read as 0.
    auto* validator = new QIntValidator(0, 100000000, edit);
    QLocale c = QLocale::c();
    c.setNumberOptions(QLocale::RejectGroupSeparator);
    validator->setLocale(c);
    edit->setValidator(validator);

    connect(m_edit->upButton(), &QPushButton::clicked, this, &SymbolQuantityLineView::onBtnQuantityUpClicked);
    connect(m_edit->downButton(), &QPushButton::clicked, this, &SymbolQuantityLineView::onBtnQuantityDownClicked);
    connect(m_btnQuantityLock, &QPushButton::clicked, this, &SymbolQuantityLineView::onBtnQuantityLockClicked);
    // Qt calls the slots of a signal in the order of connection. The rounding slot must stay ahead
    // of signQuantityChanged, so that its listeners read the corrected quantity.
    connect(edit, &QLineEdit::editingFinished, this, &SymbolQuantityLineView::onLineEditQuantityDitingFinished);
    connect(edit, &QLineEdit::editingFinished, this, &SymbolQuantityLineView::signQuantityChanged);
    // textChanged also fires for text set by the program, so this signal follows steps and
    // corrections as well as typing.
    connect(edit, &QLineEdit::textChanged, this, &SymbolQuantityLineView::signQuantityTextChanged);
    connect(m_edit, &LineEditWithUpDown::userLeftSignal, this, &SymbolQuantityLineView::userLeftSignal);
}

// The edit can report a focus loss while QWidget's destructor deletes the children. By then this
// class's members are gone, and the slots would still read the step and limits.
SymbolQuantityLineView::~SymbolQuantityLineView()
{
    disconnect(m_edit->lineEdit(), nullptr, this, nullptr);
}

int SymbolQuantityLineView::quantity() const
{
    // Empty text, or a number too large for int, gives 0.
    bool ok = false;
    const int q = QLocale::c().toInt(m_edit->lineEdit()->text(), &ok);
    return ok ? q : 0;
}

int SymbolQuantityLineView::getQuantity() const
{
    return quantity();
}

// Writes without checking any limit; the callers do that. The 64-bit argument leaves room for sums
// beyond the int range.
void SymbolQuantityLineView::write(qint64 n)
{
    m_edit->lineEdit()->setText(QString::number(n));
}

// Takes the lot size and brings the shown quantity in line with the step. A lot of 0 or less is
// refused and changes nothing; a locked line takes the lot but keeps its text.
bool SymbolQuantityLineView::setLotSize(int lot)
{
    if (lot <= 0)
        return false;
    m_lotSize = lot;
    // In odd-lot mode the odd-lot step stays current: a typed 50 must stay 50.
    m_step = m_oddLotMode ? m_oddLotStep : lot;
    if (m_edit->lineEdit()->isEnabled()) {
        if (m_edit->lineEdit()->text().isEmpty()) {
            write(m_step);
        } else {
            const int q = quantity();
            // Rounds down to a multiple of the step, but to at least one step and the minimum.
            // With step 100 and minimum 1, 250 becomes 200 and 50 becomes 100.
            const int r = q - q % m_step;
            write(r < m_step ? m_step : (r < m_minQuantity ? m_minQuantity : r));
        }
    }
    return true;
}

// Switching replaces the typed quantity in both directions: with the minimum when odd lots are
// turned on, with one lot when they are turned off.
void SymbolQuantityLineView::setOddLotMode(bool on)
{
    m_oddLotMode = on;
    if (on) {
        write(m_minQuantity);
        m_step = m_oddLotStep;
    } else {
        m_step = m_lotSize;
        write(m_lotSize);
    }
}

// Writes an accepted or corrected quantity into the edit in every case, so read it again
// afterwards. True does not mean that q was kept: with step 100 and minimum 1, 250 returns true
// and leaves 200, while 50 returns false and leaves 100.
bool SymbolQuantityLineView::checkQuantity(int q)
{
    if (m_step <= 0) {
        // Widened to 64 bits first, because the absolute value of the smallest int does not fit in
        // an int.
        write(std::llabs(qint64(q)));
        return false;
    }
    if (q < m_step && !m_oddLotMode) {
        write(m_step);
        return false;
    }
    if (q < m_minQuantity) {
        write(m_minQuantity);
        return false;
    }
    const int r = q - q % m_step;
    // Rounding down can fall below a minimum that q itself had reached: step 100, minimum 150 and
    // q 180 give 100, so 150 is written.
    if (r < m_minQuantity) {
        write(m_minQuantity);
        return false;
    }
    write(r);
    return true;
}

bool SymbolQuantityLineView::isMultipleOfStep() const
{
    if (m_edit->lineEdit()->text().isEmpty() || quantity() <= 0)
        return false;
    // The step is 0 after resetQuantity; the modulo below would then divide by zero.
    if (m_step == 0)
        return true;
    return quantity() % m_step == 0;
}

bool SymbolQuantityLineView::isOddLot() const
{
    if (m_edit->lineEdit()->text().isEmpty() || quantity() <= 0)
        return false;
    // With the lot at 0 after a reset, no quantity counts as an odd lot.
    return quantity() < m_lotSize;
}

// Takes lot and step away for a change of symbol or the like: until a step is set again,
// checkQuantity refuses and a finished edit is cleared. The odd-lot mode stays as it was.
bool SymbolQuantityLineView::resetQuantity()
{
    m_lotSize = 0;
    m_step = 0;
    if (m_edit->lineEdit()->isEnabled())
        write(m_minQuantity);
    return true;
}

bool SymbolQuantityLineView::clearQuantity()
{
    // A disabled edit means a locked quantity, which is kept.
    if (m_edit->lineEdit()->isEnabled())
        m_edit->lineEdit()->clear();
    return true;
}

bool SymbolQuantityLineView::toggleLock()
{
    onBtnQuantityLockClicked();
    return true;
}

void SymbolQuantityLineView::setLockBtnHidden(bool hidden)
{
    m_btnQuantityLock->setHidden(hidden);
}

void SymbolQuantityLineView::setLabelText(const QString& text)
{
    m_labelQuantity->setText(text);
}

void SymbolQuantityLineView::setLabelHidden(bool hidden)
{
    m_labelQuantity->setHidden(hidden);
}

QLineEdit* SymbolQuantityLineView::getLineEdit() const
{
    return m_edit->lineEdit();
}

bool SymbolQuantityLineView::isInUserHands() const
{
    return ::isInUserHands(m_edit->lineEdit());
}

void SymbolQuantityLineView::onBtnQuantityUpClicked()
{
    uiLog(QStringLiteral("[SymbolQuantityLineView] Quantity up clicked"));
    if (!m_edit->lineEdit()->isEnabled() || m_step <= 0)
        return;
    m_edit->lineEdit()->setFocus();
    const qint64 q = quantity();
    // Odd-lot stepping ends one below a full lot: with a lot of 100, going up stops at 99.
    if (m_oddLotMode && q >= m_lotSize - 1) {
        // Never below the minimum (the lot is 0 after a reset).
        write(std::max<qint64>(m_lotSize - 1, m_minQuantity));
        return;
    }
    if (q >= m_maxQuantity) {
        write(m_maxQuantity);
        return;
    }
    // A step that would pass the maximum is not taken at all: at 900 with step 300 and maximum
    // 1000 the quantity stays 900.
    if (q + m_step <= m_maxQuantity)
        write(q + m_step);
}

void SymbolQuantityLineView::onBtnQuantityDownClicked()
{
    uiLog(QStringLiteral("[SymbolQuantityLineView] Quantity down clicked"));
    if (!m_edit->lineEdit()->isEnabled() || m_step <= 0)
        return;
    m_edit->lineEdit()->setFocus();
    const qint64 q = quantity();
    // Going down ends at one step, and a smaller quantity is raised to it: with step 100, both 50
    // and an empty edit become 100.
    if (q <= m_step) {
        write(m_step);
        return;
    }
    if (q <= m_minQuantity) {
        write(m_minQuantity);
        return;
    }
    // A quantity above the maximum counts as the maximum before the step is taken off. A result
    // below the minimum is not written, so the text stays.
    const qint64 n = std::min<qint64>(q, m_maxQuantity) - m_step;
    if (n >= m_minQuantity)
        write(n);
}

void SymbolQuantityLineView::onBtnQuantityLockClicked()
{
    uiLog(QStringLiteral("[SymbolQuantityLineView] Lockbutton clicked"));
    // The quantity line has no lock flag of its own: the enabled state of the edit is the lock,
    // and the step slots, setLotSize, resetQuantity and clearQuantity all go by it.
    const bool lock = m_edit->lineEdit()->isEnabled();
    m_edit->setEditEnabled(!lock);
    m_btnQuantityLock->setProperty("SelectedWidget", lock ? QStringLiteral("true") : QStringLiteral("false"));
    repolishWidget(m_btnQuantityLock);
}

void SymbolQuantityLineView::onLineEditQuantityDitingFinished()
{
    uiLog(QStringLiteral("[SymbolQuantityLineView] Quantity edit finished quantity=%1").arg(m_edit->lineEdit()->text()));
    // Without a step the typed number cannot be rounded to a lot, so it is removed.
    if (m_step <= 0) {
        m_edit->lineEdit()->clear();
        return;
    }
    const int q = quantity();
    // A typed 0 stays 0: every order input refuses it at the press with its
    // own text. Made into one lot here it would be sent as an order the user
    // never typed.
    if (q <= 0)
        return;
    // The first matching limit wins and only a quantity within all of them is rounded. With step
    // 100 and minimum 1, 50 becomes 100 and 250 becomes 200; in odd-lot mode the step is no lower
    // limit.
    if (q < m_step && !m_oddLotMode)
        write(m_step);
    else if (q < m_minQuantity)
        write(m_minQuantity);
    else if (q > m_maxQuantity)
        write(m_maxQuantity);
    else {
        const int r = q - q % m_step;
        write(r < m_minQuantity ? m_minQuantity : r);
    }
}

void SymbolQuantityLineView::wheelEvent(QWheelEvent* event)
{
    stepByWheel(event, m_edit, m_wheelRest, [this](bool up) {
        // Sent ahead of the step, so a listener still reads the old quantity.
        emit signWheelQuantity();
        if (up)
            onBtnQuantityUpClicked();
        else
            onBtnQuantityDownClicked();
    });
}

void SymbolQuantityLineView::changeEvent(QEvent* event)
{
    // This also overwrites a text given through setLabelText, so a caller with its own label has
    // to set it again after a language change.
    if (event->type() == QEvent::LanguageChange)
        m_labelQuantity->setText(tr("Qty"));
    QWidget::changeEvent(event);
}

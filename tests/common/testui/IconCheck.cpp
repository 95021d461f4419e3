#include "IconCheck.h"

#include <QAbstractButton>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionToolButton>
#include <QToolButton>
#include <QApplication>
#include <QIcon>
#include <QImageReader>
#include <QMap>
#include <QRegularExpression>
#include <QWidget>

namespace testui {

const QStringList& iconButtonNames()
{
    static const QStringList names = {
        // main frame: title bar, user picture, navigation bar
        QStringLiteral("logoPushButton"), QStringLiteral("logoPushButton_lite"), QStringLiteral("iconBtn"),
        QStringLiteral("btnThemes"), QStringLiteral("pushButtonMinimized"), QStringLiteral("pushButtonMaximized"),
        QStringLiteral("pushButtonClose"), QStringLiteral("pushButtonPicture"), QStringLiteral("btnQuot"),
        QStringLiteral("pushButtonCustomTrade"), QStringLiteral("pushButtonMenu"),
        // update view and dialogs
        QStringLiteral("upgradeCloseButton"), QStringLiteral("upgradeMinisizeButton"),
        QStringLiteral("commonPushButtonClose"), QStringLiteral("closeButton"),
        // settings window
        QStringLiteral("btClose"), QStringLiteral("basicSet"), QStringLiteral("styleSet"), QStringLiteral("tradeSet"),
        QStringLiteral("NoticSet"), QStringLiteral("safeSet"),
        // order title bars: watch-list star, contract information and the
        // symbol title bar's mode button
        QStringLiteral("btnCustomize"), QStringLiteral("btnContractInfo"), QStringLiteral("pushButtonMod"),
        // order inputs: step arrows, price source and locks
        QStringLiteral("btnUp"), QStringLiteral("btnDown"), QStringLiteral("btnmore"), QStringLiteral("btnSymbolLock"),
        QStringLiteral("btnPriceLock"), QStringLiteral("btnQuantityLock"), QStringLiteral("pushButtonLock"),
        QStringLiteral("btnLockAccount"),
        // ticker frame and the quote page's column: history, broker layout, daily table expand
        QStringLiteral("btnHistory"), QStringLiteral("btnDetails"), QStringLiteral("changeBtn"),
        QStringLiteral("expandButton"), QStringLiteral("rightWidgetHideBtn"),
        // workspace: tab template button, corner buttons and the ToolBox palette's view buttons
        QStringLiteral("templateButton"), QStringLiteral("pushButtonTool"), QStringLiteral("btnSaveTemplate"),
        QStringLiteral("btnTemplateManage"), QStringLiteral("pushButtonMonitorView"), QStringLiteral("buttonMiniQuot"),
        QStringLiteral("buttonQuotCharts"), QStringLiteral("buttonMiniQuotOption"), QStringLiteral("buttonOptional"),
        QStringLiteral("buttonTrading"), QStringLiteral("buttonAlgoTrade"), QStringLiteral("buttonOneClickTrade"),
        QStringLiteral("buttonFlashOrder"), QStringLiteral("buttonChartTrade"), QStringLiteral("buttonComboTrading"),
        QStringLiteral("buttonCurrentOrder"), QStringLiteral("buttonHisOrder"), QStringLiteral("buttonAccount"),
        QStringLiteral("buttonPosition"), QStringLiteral("buttonAccountTrade"), QStringLiteral("m_buttonOrderDepth"),
        QStringLiteral("buttonClock"), QStringLiteral("buttonMiniTickChart"), QStringLiteral("buttonClosePosition"),
    };
    return names;
}

namespace {

// The style-sheet properties that put a picture on a button.
const QStringList kImageProperties = {QStringLiteral("image"), QStringLiteral("qproperty-icon"),
                                      QStringLiteral("border-image"), QStringLiteral("background-image")};

struct Rule
{
    QStringList selectors;
    QString body;
};

QList<Rule> parseSheet(QString sheet)
{
    static const QRegularExpression comments(QStringLiteral("/\\*.*?\\*/"),
                                             QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression rules(QStringLiteral("([^{}]+)\\{([^{}]*)\\}"));
    sheet.remove(comments);
    QList<Rule> out;
    for (auto it = rules.globalMatch(sheet); it.hasNext();) {
        const auto m = it.next();
        Rule rule;
        for (const QString& s : m.captured(1).split(QLatin1Char(',')))
            rule.selectors << s.trimmed();
        rule.body = m.captured(2);
        out << rule;
    }
    return out;
}

// Whether some ancestor of the button is of the type and carries the object
// name that an earlier part of a selector ("Type", "#name", "Type#name") asks for.
bool hasAncestor(const QString& part, const QAbstractButton* button)
{
    static const QRegularExpression shape(QStringLiteral("^([A-Za-z_][A-Za-z0-9_]*)?(?:#([A-Za-z0-9_-]+))?"));
    const auto m = shape.match(part);
    for (const QWidget* w = button->parentWidget(); w; w = w->parentWidget()) {
        if ((m.captured(1).isEmpty() || w->inherits(m.captured(1).toLatin1().constData()))
            && (m.captured(2).isEmpty() || w->objectName() == m.captured(2)))
            return true;
    }
    return false;
}

// Specificity of the selector when its last compound names this button in
// its resting state and its earlier parts name ancestors, else -1.
int matchSpecificity(const QString& selector, const QAbstractButton* button)
{
    static const QRegularExpression lastPart(QStringLiteral("([^\\s>]+)$"));
    static const QRegularExpression parts(QStringLiteral("[\\s>]+"));
    QStringList earlier = selector.split(parts, Qt::SkipEmptyParts);
    if (!earlier.isEmpty())
        earlier.removeLast();
    for (const QString& part : earlier) {
        if (!hasAncestor(part, button))
            return -1;
    }
    static const QRegularExpression compound(QStringLiteral(
        "^([A-Za-z_][A-Za-z0-9_]*|\\*)?((?:#[A-Za-z0-9_-]+|\\[[^\\]]*\\]|\\.[A-Za-z0-9_]+)*)(.*)$"));
    static const QRegularExpression piece(QStringLiteral("#([A-Za-z0-9_-]+)|\\[([^\\]=]+)(?:=\"?([^\"\\]]*)\"?)?\\]"));
    const auto last = lastPart.match(selector);
    if (!last.hasMatch())
        return -1;
    const auto m = compound.match(last.captured(1));
    if (!m.hasMatch() || !m.captured(3).isEmpty())  // a pseudo-state or sub-control
        return -1;
    int specificity = 0;
    const QString type = m.captured(1);
    if (!type.isEmpty() && type != QLatin1String("*")) {
        if (!button->inherits(type.toLatin1().constData()))
            return -1;
        specificity += 1;
    }
    bool namesIt = false;
    for (auto it = piece.globalMatch(m.captured(2)); it.hasNext();) {
        const auto p = it.next();
        if (!p.captured(1).isEmpty()) {
            if (p.captured(1) != button->objectName())
                return -1;
            namesIt = true;
            specificity += 100;
        } else {
            const QVariant value = button->property(p.captured(2).trimmed().toLatin1().constData());
            if (!value.isValid() || (p.hasCaptured(3) && value.toString() != p.captured(3)))
                return -1;
            specificity += 10;
        }
    }
    return namesIt ? specificity + int(earlier.size()) : -1;
}

// The style sheets that reach the button, the application's first.
QString sheetsFor(const QWidget* widget)
{
    QStringList sheets;
    for (const QWidget* w = widget; w; w = w->parentWidget())
        sheets.prepend(w->styleSheet());
    sheets.prepend(qApp->styleSheet());
    return sheets.join(QLatin1Char('\n'));
}

// property -> winning value for the button's current state.
QMap<QString, QString> imageDeclarations(const QAbstractButton* button)
{
    static const QRegularExpression decl(QStringLiteral("([A-Za-z-]+)\\s*:\\s*([^;]+)"));
    QMap<QString, QPair<int, QString>> best;
    for (const Rule& rule : parseSheet(sheetsFor(button))) {
        int specificity = -1;
        for (const QString& selector : rule.selectors)
            specificity = std::max(specificity, matchSpecificity(selector, button));
        if (specificity < 0)
            continue;
        for (auto it = decl.globalMatch(rule.body); it.hasNext();) {
            const auto d = it.next();
            const QString name = d.captured(1).trimmed().toLower();
            if (!kImageProperties.contains(name))
                continue;
            // A later rule of the same or higher specificity wins.
            if (!best.contains(name) || best[name].first <= specificity)
                best[name] = {specificity, d.captured(2).trimmed()};
        }
    }
    QMap<QString, QString> out;
    for (auto it = best.cbegin(); it != best.cend(); ++it)
        out.insert(it.key(), it.value().second);
    return out;
}

bool loads(const QString& path)
{
    return QImageReader(path).canRead() && !QIcon(path).pixmap(QSize(16, 16)).isNull();
}

// The room the style leaves for the picture inside border and padding: a
// button-wide padding from a general rule can squeeze a glyph to a few pixels.
QRect pictureArea(QAbstractButton* button)
{
    if (auto* push = qobject_cast<QPushButton*>(button)) {
        QStyleOptionButton opt;
        opt.initFrom(push);
        opt.icon = push->icon();
        opt.iconSize = push->iconSize();
        return push->style()->subElementRect(QStyle::SE_PushButtonContents, &opt, push);
    }
    if (auto* tool = qobject_cast<QToolButton*>(button)) {
        QStyleOptionToolButton opt;
        opt.initFrom(tool);
        opt.subControls = QStyle::SC_ToolButton;
        opt.icon = tool->icon();
        opt.iconSize = tool->iconSize();
        opt.toolButtonStyle = tool->toolButtonStyle();
        opt.text = tool->text();
        return tool->style()->subControlRect(QStyle::CC_ToolButton, &opt, QStyle::SC_ToolButton, tool);
    }
    return button->rect();
}

// Below this many pixels (the glyphs leave a margin inside their box) a
// glyph is no longer recognisable.
constexpr int kSmallestGlyph = 10;

} // namespace

IconReport checkButtonIcons(QWidget* root)
{
    static const QRegularExpression url(QStringLiteral("^url\\(\\s*\"?([^\")]+)\"?\\s*\\)$"));
    IconReport report;
    if (!root)
        return report;
    QList<QAbstractButton*> buttons = root->findChildren<QAbstractButton*>();
    if (auto* self = qobject_cast<QAbstractButton*>(root))
        buttons.prepend(self);
    for (QAbstractButton* button : buttons) {
        if (!button->isVisible() || !iconButtonNames().contains(button->objectName()))
            continue;
        // A push button that shows a text is no glyph button, whatever its
        // name (the quote page's "WatchLists" page button shares one).
        if (qobject_cast<QPushButton*>(button) && !button->text().isEmpty())
            continue;
        const QString name = button->objectName();
        report.checked << name;
        bool hasPicture = false;
        const QMap<QString, QString> declared = imageDeclarations(button);
        for (auto it = declared.cbegin(); it != declared.cend(); ++it) {
            const auto m = url.match(it.value());
            if (!m.hasMatch())
                continue;  // "none"
            if (loads(m.captured(1)))
                hasPicture = true;
            else
                report.problems << QStringLiteral("%1: %2 %3 does not load").arg(name, it.key(), m.captured(1));
        }
        const QSize size = button->iconSize().isValid() ? button->iconSize() : QSize(16, 16);
        if (!button->icon().isNull() && !button->icon().pixmap(size).isNull())
            hasPicture = true;
        if (!hasPicture) {
            report.problems << QStringLiteral("%1: no icon and no style-sheet image").arg(name);
            continue;
        }
        const QRect area = pictureArea(button);
        if (area.width() < kSmallestGlyph || area.height() < kSmallestGlyph)
            report.problems << QStringLiteral("%1: the picture is squeezed into %2 x %3 pixels")
                                   .arg(name)
                                   .arg(area.width())
                                   .arg(area.height());
    }
    return report;
}

} // namespace testui

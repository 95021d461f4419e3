/*
 * Paints one table cell from trade rows keyed by table row. setTickerRows accepts rows that match
 * the symbol given to setSymbol, so the symbol has to be set first. In paint, the row's trade side
 * and the user's rise/fall setting choose an icon, arrowBackground chooses the colour behind it,
 * and cellPixmap renders the pair and keeps it for later paints. A held row without an icon gets a
 * "-", and a row that is not held gets nothing.
 */
#include "ArrowCellDelegate.h"

#include "LoginDataManager.h"
#include "TickerDataModel.h"
#include "UiData.h"

#include <QApplication>
#include <QEvent>
#include <QPainter>
#include <QStyle>
#include <QSvgRenderer>

namespace {

const char kRedDown[] = ":/Resources/Dark_icons/icon_module/arrowred_trick_down.svg";
const char kGreenUp[] = ":/Resources/Dark_icons/icon_module/arrowgreen_trick_up.svg";
const char kGreenDown[] = "://Resources/Dark_icons/icon_module/arrowgreen_trick.svg";
const char kRedUp[] = "://Resources/Dark_icons/icon_module/arrowred_trick.svg";

} // namespace

// Theme colour 0 is read here and kept; after a theme switch the old colour stays until
// updateThemeColor is called.
CArrowCellDelegate::CArrowCellDelegate(QObject* parent, int mode)
    : QStyledItemDelegate(parent)
    , m_mode(mode)
    , m_baseColor(UiData::instance()->getThemeColor(0))
{
}

void CArrowCellDelegate::setVisibleRows(int rows)
{
    m_visibleRows = rows;
}

void CArrowCellDelegate::setSymbol(const QString& symbol)
{
    m_symbol = symbol;
}

void CArrowCellDelegate::setTickerRows(const QMap<int, Quotation::TradeTickerItem>& rows)
{
    // An empty map or rows of another symbol leave the held rows on show; clearData is the way to
    // empty them.
    if (rows.isEmpty() || !CTickerDataModel::rowsMatchSymbol(rows, m_symbol))
        return;
    m_rows = rows;
}

void CArrowCellDelegate::clearData()
{
    m_rows.clear();
}

void CArrowCellDelegate::updateThemeColor()
{
    // The pixmap cache needs no clearing, because the background colour is part of its key.
    m_baseColor = UiData::instance()->getThemeColor(0);
}

QString CArrowCellDelegate::iconPath(int side, int upDownSetting)
{
    // Setting 1 gives side 1 red and side 2 green, and setting 0 swaps the colours. Any other side
    // or setting yields an empty path, which paint takes as "no arrow".
    if (upDownSetting == 1) {
        if (side == 1)
            return QString::fromLatin1(kRedDown);
        if (side == 2)
            return QString::fromLatin1(kGreenUp);
    } else if (upDownSetting == 0) {
        if (side == 1)
            return QString::fromLatin1(kGreenDown);
        if (side == 2)
            return QString::fromLatin1(kRedUp);
    }
    return QString();
}

QColor CArrowCellDelegate::arrowBackground(int r) const
{
    auto it = m_rows.constFind(r);
    // With 20 visible rows, r = 19 is the one row that can show its own background, and only in
    // mode 1.
    if (it != m_rows.constEnd() && m_visibleRows == r + 1 && m_mode == 1)
        return it->background4;
    return m_baseColor;
}

QColor CArrowCellDelegate::dashColor(const QColor& stored)
{
    const bool light = UiData::instance()->getThemesType() == BaseConfig::Themes_White;
    // Every dark theme needs the white, the light one the navy.
    if (light && stored.rgb() == QColor(QStringLiteral("#FFFFFF")).rgb())
        return QColor(QStringLiteral("#121C32"));
    // rgb() leaves the alpha out, so a translucent navy is swapped as well.
    if (!light && stored.rgb() == QColor(QStringLiteral("#121C32")).rgb())
        return QColor(QStringLiteral("#FFFFFF"));
    return stored;
}

// The returned reference points into the cache, so use it before the next call, which may clear
// the hash.
const QPixmap& CArrowCellDelegate::cellPixmap(const QString& icon, const QColor& background, const QSize& size,
                                              qreal dpr) const
{
    const QString key = QStringLiteral("%1|%2|%3x%4@%5")
                            .arg(icon, background.name(QColor::HexArgb))
                            .arg(size.width())
                            .arg(size.height())
                            .arg(dpr);
    auto it = m_pixmaps.find(key);
    if (it != m_pixmaps.end())
        return *it;
    QPixmap pixmap(size * dpr);
    pixmap.setDevicePixelRatio(dpr);
    // A new pixmap holds undefined pixels, so it is filled even when the background is invalid.
    pixmap.fill(background.isValid() ? background : QColor(Qt::transparent));
    QSvgRenderer renderer(icon);
    if (renderer.isValid()) {
        // The icon keeps its own 13 x 13 size, centred, as a background image would.
        const QSize iconSize = renderer.defaultSize();
        // Integer halves keep the icon on whole logical pixels: a 13 x 13 icon in a 40 x 20 cell
        // starts at (13, 3).
        const QRectF target((size.width() - iconSize.width()) / 2, (size.height() - iconSize.height()) / 2,
                            iconSize.width(), iconSize.height());
        QPainter painter(&pixmap);
        renderer.render(&painter, target);
    }
    // Clearing has to come before the insert, or the returned reference would dangle. The cache
    // holds at most 65 pixmaps.
    if (m_pixmaps.size() > 64)
        m_pixmaps.clear();
    return *m_pixmaps.insert(key, pixmap);
}

void CArrowCellDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const int r = index.row();
    auto it = m_rows.constFind(r);
    const int side = it != m_rows.constEnd() ? it->tradeSide : 0;
    const QString icon = iconPath(side, CLoginDataManager::instance()->getViewParam(11));
    if (!icon.isEmpty()) {
        painter->drawPixmap(option.rect.topLeft(),
                            cellPixmap(icon, arrowBackground(r), option.rect.size(), painter->device()->devicePixelRatioF()));
        return;
    }
    if (it == m_rows.constEnd())
        return;
    QPalette palette = option.palette;
    palette.setColor(QPalette::All, QPalette::Text, dashColor(it->sideColor));
    QStyle* style = QApplication::style();
    style->drawItemText(painter, option.rect, Qt::AlignHCenter, palette, true, QStringLiteral("-"), QPalette::Text);
}

bool CArrowCellDelegate::editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                                     const QModelIndex& index)
{
    // Reporting the double click as handled keeps the view from opening an editor on the cell.
    if (event->type() == QEvent::MouseButtonDblClick)
        return true;
    return QStyledItemDelegate::editorEvent(event, model, option, index);
}

/*
 * Draws a group name in the current theme's colours and edits it in a line edit. The colours are
 * picked once per theme and kept in members, which paint copies into the palette for each cell. An
 * edit runs from createEditor through setEditorData to setModelData, which writes the model first
 * and then emits the signal.
 */
#include "EditItem.h"

#include <QLineEdit>

#include "UiData.h"

CEditItem::CEditItem(QObject* parent)
    : QItemDelegate(parent)
{
    connect(UiData::instance(), &UiData::themeChangedSignal, this, &CEditItem::on_themeChanged);
    applyThemeColors();
}

// The argument is ignored: applyThemeColors asks UiData for the theme, so UiData must hold the new
// value before it emits the signal.
void CEditItem::on_themeChanged(BaseConfig::ThemesType)
{
    applyThemeColors();
}

void CEditItem::applyThemeColors()
{
    switch (UiData::instance()->getThemesType()) {
    case 0:
        m_highlightedText = QColor(255, 168, 0);
        m_windowText = QColor(91, 102, 123);
        m_highlight = QColor(35, 38, 62);
        break;
    case 1:
        m_highlightedText = QColor(39, 123, 255);
        m_windowText = QColor(91, 102, 123);
        m_highlight = QColor(8, 23, 53);
        break;
    case 2:
        m_highlightedText = QColor(39, 123, 255);
        m_windowText = QColor(163, 181, 241);
        m_highlight = QColor(22, 39, 94);
        break;
    case 3:
        m_highlightedText = QColor(255, 168, 0);
        m_windowText = QColor(84, 100, 132);
        m_highlight = QColor(255, 255, 255);
        break;
    // A theme value without a case keeps the colours set before.
    default:
        break;
    }
}

void CEditItem::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    // The option is const, so the colours go into a copy. QPalette::All gives active, inactive and
    // disabled views the same colours.
    QStyleOptionViewItem opt(option);
    opt.palette.setBrush(QPalette::All, QPalette::HighlightedText, QBrush(m_highlightedText));
    opt.palette.setBrush(QPalette::All, QPalette::WindowText, QBrush(m_windowText));
    opt.palette.setBrush(QPalette::All, QPalette::Highlight, QBrush(m_highlight));
    QItemDelegate::paint(painter, opt, index);
}

QWidget* CEditItem::createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const
{
    auto* editor = new QLineEdit(parent);
    // The limit also cuts a longer name that setEditorData loads, not only typed text.
    editor->setMaxLength(10);
    return editor;
}

void CEditItem::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    if (auto* line = qobject_cast<QLineEdit*>(editor))
        line->setText(index.data(Qt::EditRole).toString());
}

void CEditItem::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const
{
    auto* line = qobject_cast<QLineEdit*>(editor);
    if (!line)
        return;
    const QString text = line->text();
    model->setData(index, text, Qt::EditRole);
    emit UiData::instance()->GroupItemTextChangeSignal(index, text);
}

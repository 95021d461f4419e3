/*
 * Declares a delegate that keeps three theme colours as state between paints. The theme slot
 * refreshes them and paint only reads them, so a theme switch shows at the next repaint of a cell.
 */
#pragma once
// In-place editor of a watch-group name: theme colours, at most 10
// characters, every commit announced on the UI state's group-text signal.
#include <QColor>
#include <QItemDelegate>

#include "BaseConfig.h"

class CEditItem : public QItemDelegate
{
    Q_OBJECT
public:
    explicit CEditItem(QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;

    // Needs no argument and can be called again at any time, since it reads the theme from UiData.
    void applyThemeColors();
    QColor highlightedTextColor() const { return m_highlightedText; }
    QColor windowTextColor() const { return m_windowText; }
    QColor highlightColor() const { return m_highlight; }

public slots:
    void on_themeChanged(BaseConfig::ThemesType theme);

private:
    // These three are set together by applyThemeColors, so one paint never mixes two themes.
    QColor m_highlightedText;
    QColor m_windowText;
    QColor m_highlight;
};

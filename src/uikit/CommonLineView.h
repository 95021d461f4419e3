/*
 * Wraps caption, field and gap behind plain forwarding calls.
 */
#pragma once
// A labelled one-line text field ("Remark") that refuses CJK ideographs.
#include <QWidget>

class QHBoxLayout;
class QLabel;
class QLineEdit;
class QSpacerItem;

class CommonLineView : public QWidget
{
    Q_OBJECT
public:
    explicit CommonLineView(QWidget* parent = nullptr);

    QString getText() const;
    bool setText(QString text);
    bool setLabelText(QString text);
    bool setLineEditEnabled(bool enabled);
    // Sets the width of the gap after the field.
    bool setSpacerWidth(int width);

private:
    QLabel* m_labelName = nullptr;
    QLineEdit* m_lineEdit = nullptr;
    // Owned by m_layout, since a spacer item is no QObject with a parent.
    QSpacerItem* m_spacer = nullptr;
    QHBoxLayout* m_layout = nullptr;
};

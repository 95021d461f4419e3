#pragma once
// The combo box of the forms: never changes on the mouse wheel and hands
// hot keys on to the application.
#include <QComboBox>

class CCommonComboBox : public QComboBox
{
    Q_OBJECT
public:
    explicit CCommonComboBox(QWidget* parent = nullptr);

protected:
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
};

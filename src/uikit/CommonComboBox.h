#pragma once
// The combo box of the forms: never changes on the mouse wheel, hands hot
// keys on to the application, and drops its list below itself like the
// other pop-ups of the forms (the symbol search list), above only when the
// screen has no room below: the list never covers the fields over the box.
#include <QComboBox>

class CCommonComboBox : public QComboBox
{
    Q_OBJECT
public:
    explicit CCommonComboBox(QWidget* parent = nullptr);

    void showPopup() override;

protected:
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
};

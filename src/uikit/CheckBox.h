#pragma once
// A check box that never takes keyboard focus.
#include <QCheckBox>

class CCheckBox : public QCheckBox
{
    Q_OBJECT
public:
    explicit CCheckBox(QWidget* parent = nullptr);
};

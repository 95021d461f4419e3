#pragma once
// How a manager runs the boxes it opens: modal (exec) or not (show). The
// production runner does just that; widget tests put one in that answers the
// boxes without a nested event loop.
class QDialog;
class QWidget;

class CDialogRunner
{
public:
    virtual ~CDialogRunner() = default;
    virtual int exec(QDialog* dialog);
    virtual void show(QWidget* widget);
};

#pragma once
// The About box: the program's version and a button that opens the user
// guide of the user's edition in the system web browser.
#include <QDialog>

class QLabel;
class QPushButton;

class CAboutView : public QDialog
{
    Q_OBJECT
public:
    explicit CAboutView(QWidget* parent = nullptr);
    ~CAboutView() override;

    // Opens an http or https address with the desktop's handler; any other
    // scheme (file:, javascript:, ...) opens nothing and is logged. True when
    // handed on.
    static bool openGuideAddress(const QString& address);

public slots:
    void onDocUrlClicked();

private:
    QLabel* m_iconLabel = nullptr;
    QLabel* m_versionLabel = nullptr;
    QPushButton* m_docUrlButton = nullptr;
    QPushButton* m_closeButton = nullptr;
};

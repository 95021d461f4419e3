#pragma once
// The quote page of the main window. For now an empty page: it stores
// nothing and only logs each call, so the main window's page switching and
// close sequence run against it.
#include <QWidget>

class CQuoteService : public QWidget
{
    Q_OBJECT
public:
    explicit CQuoteService(QWidget* parent = nullptr);
    ~CQuoteService() override;

    // Collects the sub-pages' view parameters and stores them.
    void saveViewParam();
    // The same store, then close().
    void saveViewParamAndClose();
};

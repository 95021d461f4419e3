/*
 * Builds a frameless dialog around a web view, with a title strip above it and an OK button below.
 * A caller sets the title and address through loadPage, which lets the view load only an accepted
 * address. The mouse handlers stand in for the missing system title bar: a press on the strip
 * records a start point, and moves shift the window from there. Closing by either button leads to
 * the destructor, which cleans the web profile while the view still exists.
 */
#include "NewInfoDialog.h"

#include <QFont>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QSpacerItem>
#include <QUrl>
#include <QVBoxLayout>
#include <QWebEngineCookieStore>
#include <QWebEngineProfile>
#include <QWebEngineView>

#include "LogThread.h"
#include "WebAddress.h"
#include "WidgetHelpers.h"

NewInfoDialog::NewInfoDialog(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("InfoWidget"));
    // Of the 480 pixels of height the title strip and the foot take 30 each and the bottom margin
    // 9; the page gets the rest, less the layout's spacing.
    setFixedSize(500, 480);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 9);

    m_titleWidget = new QWidget(this);
    m_titleWidget->setObjectName(QStringLiteral("InfoTitleWidget"));
    m_titleWidget->setFixedHeight(30);
    auto* titleLayout = new QHBoxLayout(m_titleWidget);
    titleLayout->setSpacing(0);
    titleLayout->setContentsMargins(0, 0, 0, 0);
    auto* titleRow = new QHBoxLayout();
    titleRow->setContentsMargins(15, 0, 0, 0);
    m_titleLabel = new QLabel(m_titleWidget);
    m_titleLabel->setObjectName(QStringLiteral("InfoLabel"));
    m_titleLabel->setMinimumWidth(60);
    titleRow->addWidget(m_titleLabel);
    titleRow->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    m_maximizeButton = new QPushButton(m_titleWidget);
    m_maximizeButton->setObjectName(QStringLiteral("pushButtonMaximized"));
    m_maximizeButton->setMaximumSize(30, 30);
    titleRow->addWidget(m_maximizeButton);
    m_closeButton = new QPushButton(m_titleWidget);
    m_closeButton->setObjectName(QStringLiteral("btnClose"));
    m_closeButton->setMaximumSize(30, 30);
    m_closeButton->setSizeIncrement(30, 30);
    m_closeButton->setCursor(Qt::PointingHandCursor);
    titleRow->addWidget(m_closeButton);
    titleLayout->addLayout(titleRow);
    layout->addWidget(m_titleWidget);

    auto* body = new QWidget(this);
    body->setObjectName(QStringLiteral("widget_2"));
    auto* bodyLayout = new QVBoxLayout(body);
    bodyLayout->setSpacing(0);
    bodyLayout->setContentsMargins(9, 9, 9, 9);
    m_webVBoxLayout = new QVBoxLayout();
    m_webVBoxLayout->setObjectName(QStringLiteral("m_webVBoxLayout"));
    bodyLayout->addLayout(m_webVBoxLayout);
    layout->addWidget(body);

    auto* foot = new QWidget(this);
    foot->setObjectName(QStringLiteral("widget_3"));
    foot->setFixedHeight(30);
    auto* footLayout = new QHBoxLayout(foot);
    footLayout->setSpacing(0);
    footLayout->setContentsMargins(0, 0, 0, 0);
    auto* footRow = new QHBoxLayout();
    footRow->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    m_okButton = new QPushButton(foot);
    m_okButton->setObjectName(QStringLiteral("InfoDialogOKBtn"));
    m_okButton->setFixedSize(80, 25);
    footRow->addWidget(m_okButton);
    footRow->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    footLayout->addLayout(footRow);
    layout->addWidget(foot);

    setWindowTitle(tr("Dialog"));
    m_okButton->setText(tr("OK"));
    m_maximizeButton->setProperty("SelectedWidget", QStringLiteral("false"));

    // CoverWindow carries the window bit, so the dialog stays a top-level window even with a
    // parent.
    setWindowFlags(Qt::CoverWindow | Qt::FramelessWindowHint);
    // Closing destroys the object, so it has to be created with new and no pointer to it, or to
    // its web view, may be used after the close.
    setAttribute(Qt::WA_DeleteOnClose);
    setAttribute(Qt::WA_StyledBackground);

    // The page runs in the default profile, whose cookies and cache the
    // destructor wipes.
    m_webView = new QWebEngineView(this);
    // Adding the view to this layout also moves it from the dialog to the body widget, which then
    // owns it.
    m_webVBoxLayout->addWidget(m_webView);

    connect(m_closeButton, &QPushButton::clicked, this, &QWidget::close);
    connect(m_okButton, &QPushButton::clicked, this, &QWidget::close);
    connect(m_maximizeButton, &QPushButton::clicked, this, &NewInfoDialog::OnBtnMaximize);
}

NewInfoDialog::~NewInfoDialog()
{
    // The view is a descendant widget and is deleted only after this body has run, so its page can
    // still be asked for the profile.
    QWebEngineProfile* profile = m_webView ? m_webView->page()->profile() : QWebEngineProfile::defaultProfile();
    // A disk cache is cleared. The default profile is off the record: its
    // cache lives in memory only, and clearing that one leaves the profile's
    // later requests waiting for good (the next dialog would never load).
    if (profile->httpCacheType() == QWebEngineProfile::DiskHttpCache)
        profile->clearHttpCache();
    // Cookies belong to the profile, not to the page: another view on the same profile loses its
    // cookies too.
    profile->cookieStore()->deleteAllCookies();
}

// Changes the title and the OK button only; the web page keeps its own text size.
void NewInfoDialog::setFontSize(int index)
{
    int size = 12;
    switch (index) {
    case 0: size = 10; break;
    case 1: size = 12; break;
    case 2: size = 14; break;
    case 3: size = 16; break;
    default: break;
    }
    QFont title(QStringLiteral("PingFang SC"), size);
    title.setWeight(QFont::Bold);
    m_titleLabel->setFont(title);
    m_okButton->setFont(QFont(QStringLiteral("PingFang SC"), size));
}

// A true result says that loading has begun, not that the page arrived, as the view loads
// asynchronously. After a refusal the view keeps what it showed before, while the title changes
// all the same.
bool NewInfoDialog::loadPage(const QString& url, const QString& title)
{
    bool loading = false;
    if (m_webView) {
        // Tolerant parsing repairs small slips such as a stray space. The check below and the load
        // use this same parsed object, so what is loaded is what was checked.
        const QUrl address(url, QUrl::TolerantMode);
        // Addresses come from the server configuration: a web page only.
        if (isWebPageAddress(address)) {
            m_webView->load(address);
            loading = true;
        } else {
            LOG_ERROR("ui", QStringLiteral("[NewInfoDialog] page address refused: %1").arg(url));
        }
    }
    m_titleLabel->setText(title);
    return loading;
}

void NewInfoDialog::OnBtnMaximize()
{
    if (isMaximized()) {
        showNormal();
        m_maximizeButton->setProperty("SelectedWidget", QStringLiteral("false"));
    } else {
        showMaximized();
        m_maximizeButton->setProperty("SelectedWidget", QStringLiteral("true"));
    }
    // Style sheet rules that select on a property are not evaluated again when it changes, so the
    // button is repolished after either branch.
    repolishWidget(m_maximizeButton);
}

void NewInfoDialog::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        // Strictly inside the title strip: its outermost pixels excluded.
        const QPoint topLeft = m_titleWidget->mapToGlobal(QPoint(0, 0));
        // For a 500 by 30 strip at (100, 100) this is (599, 129), so a drag can start at x 101 to
        // 598 and y 101 to 128.
        const QPoint bottomRight = m_titleWidget->mapToGlobal(QPoint(m_titleWidget->width() - 1,
                                                                     m_titleWidget->height() - 1));
        const QPoint pos = event->globalPosition().toPoint();
        if (pos.x() > topLeft.x() && pos.x() < bottomRight.x() && pos.y() > topLeft.y()
            && pos.y() < bottomRight.y()) {
            // The press point and the window corner are both kept in global coordinates, and each
            // move is computed from them. With the window at (100, 100), a press at (150, 110) and
            // the mouse now at (170, 130), the window goes to (120, 120).
            m_dragging = true;
            m_pressGlobal = pos;
            m_frameTopLeft = frameGeometry().topLeft();
            m_frameBottomRight = frameGeometry().bottomRight();
        }
    }
    QDialog::mousePressEvent(event);
}

void NewInfoDialog::mouseMoveEvent(QMouseEvent* event)
{
    // The button state is tested as well as the flag, so a release that never reached the dialog
    // does not leave the window following the mouse.
    if ((event->buttons() & Qt::LeftButton) && m_dragging)
        move(event->globalPosition().toPoint() + m_frameTopLeft - m_pressGlobal);
    setCursor(Qt::ArrowCursor);
}

void NewInfoDialog::mouseReleaseEvent(QMouseEvent* event)
{
    // Releasing another button during a drag does not end it.
    if (event->button() == Qt::LeftButton)
        m_dragging = false;
    setCursor(Qt::ArrowCursor);
}

/*
 * Builds a frameless dialog of fixed height in code and opens a document address in the system
 * browser. The constructor stacks centred rows for the icon, the version, the document button and
 * the close button, and picks the document button's text by the session's rights. A click on that
 * button reads the address from the configuration at that moment and passes it through
 * openGuideAddress, which checks it before the desktop gets it.
 */
#include "AboutView.h"

#include "BaseConfig.h"
#include "LogThread.h"
#include "Rights.h"
#include "SessionInfo.h"
#include "WebAddress.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpacerItem>
#include <QUrl>
#include <QVBoxLayout>

namespace {

// Centres the widget between two expanding spacers that share the spare width. The row has no
// parent yet; the caller must add it to a layout, which then takes ownership.
QHBoxLayout* centredRow(QWidget* widget, int spacing, int top, int bottom)
{
    auto* row = new QHBoxLayout();
    row->setSpacing(spacing);
    const QMargins m = row->contentsMargins();
    row->setContentsMargins(m.left(), top, m.right(), bottom);
    row->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    row->addWidget(widget);
    row->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    return row;
}

} // namespace

CAboutView::CAboutView(QWidget* parent)
    : QDialog(parent)
{
    LOG_INFO("ui", QStringLiteral("[CAboutView] init CAboutView"));
    setObjectName(QStringLiteral("CAboutView"));
    resize(360, 220);
    setMinimumSize(360, 220);
    setMaximumSize(16777215, 220);
    auto* layout = new QVBoxLayout(this);
    // With no spacing or margins here, the rows' minimum heights just fit the fixed 220: 40+32+16
    // for the icon, 14 for the version, 14+25 and 18+34+26 for the buttons, 219 in all. A taller
    // row needs a larger height above.
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    m_iconLabel = new QLabel(this);
    m_iconLabel->setObjectName(QStringLiteral("iconLabel"));
    m_iconLabel->setFixedSize(32, 32);
    auto* iconRow = centredRow(m_iconLabel, 0, 40, 16);
    iconRow->setContentsMargins(iconRow->contentsMargins().left(), 40, iconRow->contentsMargins().right(), 16);
    layout->addLayout(iconRow);
    m_versionLabel = new QLabel(this);
    m_versionLabel->setObjectName(QStringLiteral("versionLabel"));
    m_versionLabel->setMinimumHeight(14);
    m_versionLabel->setAlignment(Qt::AlignCenter);
    layout->addWidget(m_versionLabel);
    m_docUrlButton = new QPushButton(this);
    m_docUrlButton->setObjectName(QStringLiteral("docUrlButton"));
    m_docUrlButton->setMinimumSize(133, 25);
    layout->addLayout(centredRow(m_docUrlButton, 0, 14, 0));
    m_closeButton = new QPushButton(this);
    // Not "closeButton": that is the title bars' cross icon, which the
    // sheets would draw over this button's text.
    m_closeButton->setObjectName(QStringLiteral("aboutCloseButton"));
    m_closeButton->setFixedSize(100, 34);
    layout->addLayout(centredRow(m_closeButton, 6, 18, 26));
    setWindowTitle(tr("Dialog"));
    m_closeButton->setText(tr("close"));

    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    m_versionLabel->setText(tr("Version: ") + QCoreApplication::applicationVersion());
    // Read once here, so a change of rights shows only in a new dialog.
    m_docUrlButton->setText(CSessionInfo::instance()->hasAuthority(Rights::CORPRO_PREMIUM)
                                ? tr("《CorvuPro Document》")
                                : tr("《CorvuLite Document》"));
    connect(m_closeButton, &QPushButton::clicked, this, &QWidget::close);
    connect(m_docUrlButton, &QPushButton::clicked, this, &CAboutView::onDocUrlClicked);
}

CAboutView::~CAboutView()
{
    LOG_INFO("ui", QStringLiteral("[CAboutView] delete CAboutView"));
}

void CAboutView::onDocUrlClicked()
{
    LOG_INFO("ui", QStringLiteral("[CAboutView] m_docUrlButton clicked"));
    openGuideAddress(BaseConfig::instance()->getProgramDocumentUrl());
}

bool CAboutView::openGuideAddress(const QString& address)
{
    const QUrl url(address, QUrl::TolerantMode);
    // The check runs on the same parsed QUrl that is opened, so what is tested and what is handed
    // on can't differ.
    if (!isWebPageAddress(url)) {
        LOG_ERROR("ui", QStringLiteral("[CAboutView] guide address refused: %1").arg(address));
        return false;
    }
    return QDesktopServices::openUrl(url);
}

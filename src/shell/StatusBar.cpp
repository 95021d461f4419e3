/*
 * Builds the bottom strip and keeps two kinds of live data on it. Connection callbacks set the
 * disabled check boxes, while each notice list is stored, joined into one scrolling text and shown
 * until the user closes it. A clicked title is looked up again in the stored list to find the
 * index the dialog opens at, so label text and lookup both depend on titleOf with the same
 * m_language. A language change reloads that language and feeds the stored list through the same
 * slot again.
 */
#include "StatusBar.h"

#include "CHttpClient.h"
#include "CheckBox.h"
#include "LoginDataManager.h"
#include "QuoteStatusView.h"
#include "ScrollLabel.h"
#include "TodoListDialog.h"
#include "UiData.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPushButton>
#include <QSpacerItem>

CStatusBar::CStatusBar(QWidget* parent) : CStatusBar(parent, Links()) {}

CStatusBar::CStatusBar(QWidget* parent, const Links& links) : QWidget(parent)
{
    m_immediateReport = 1;
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("CStatusBar"));
    resize(615, 26);
    setWindowTitle(QStringLiteral("Form"));
    m_layout = new QHBoxLayout(this);
    m_layout->setObjectName(QStringLiteral("horizontalLayout_2"));
    m_layout->setContentsMargins(1, 1, 1, 1);
    if (links.market) {
        m_quoteView = new QuoteStatusView(this, links.market);
        m_quoteWidget = m_quoteView;
    } else {
        m_quoteWidget = new QWidget(this);
    }
    m_quoteWidget->setObjectName(QStringLiteral("m_quoteWidget"));
    m_quoteWidget->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    m_layout->addWidget(m_quoteWidget);
    m_layout->addItem(new QSpacerItem(40, 20, QSizePolicy::Preferred, QSizePolicy::Minimum));
    auto* lights = new QHBoxLayout;
    lights->setObjectName(QStringLiteral("horizontalLayout"));
    m_ckbTradeServer = new CCheckBox(this);
    m_ckbTradeServer->setObjectName(QStringLiteral("m_ckbTradeServer"));
    m_ckbQuoteServer = new CCheckBox(this);
    m_ckbQuoteServer->setObjectName(QStringLiteral("m_ckbQuoteServer"));
    m_ckbDataBus = new CCheckBox(this);
    m_ckbDataBus->setObjectName(QStringLiteral("m_ckbDataBus"));
    for (CCheckBox* box : {m_ckbTradeServer, m_ckbQuoteServer, m_ckbDataBus}) {
        box->setFixedHeight(22);
        lights->addWidget(box);
    }
    m_layout->addLayout(lights);
    retranslateForm();

    setFixedHeight(24);
    for (CCheckBox* box : {m_ckbTradeServer, m_ckbQuoteServer, m_ckbDataBus})
        box->setEnabled(false);

    m_connectManage = links.connect;
    if (m_connectManage) {
        // The present state is copied by hand, so the lights are right before the first callback
        // arrives. Disabling the boxes blocks only the user; setChecked still works on them.
        m_ckbTradeServer->setChecked(m_connectManage->m_duvConnected);
        m_ckbQuoteServer->setChecked(m_connectManage->m_quoteServerOk);
    }
    m_ckbDataBus->hide();
    if (m_connectManage)
        m_connectManage->addObserver(this);

    m_store = links.store ? links.store : CLoginDataManager::instance();
    m_language = m_store->getViewParam(3);

    m_todoWidget = new QWidget(this);
    auto* strip = new QHBoxLayout(m_todoWidget);
    strip->setContentsMargins(0, 0, 0, 0);
    strip->setSpacing(8);
    m_todoIconBtn = new QPushButton(m_todoWidget);
    m_todoIconBtn->setFixedSize(16, 16);
    m_todoLabel = new CScrollLabel(m_todoWidget);
    m_todoLabel->setFixedWidth(380);
    m_todoCloseBtn = new QPushButton(m_todoWidget);
    m_todoCloseBtn->setFixedSize(16, 16);
    m_todoCloseBtn->setCursor(Qt::PointingHandCursor);
    strip->addWidget(m_todoIconBtn);
    strip->addWidget(m_todoLabel);
    strip->addWidget(m_todoCloseBtn);
    // At this point the row holds quote widget, spacer, lights. Inserting at 1 and then at 2 gives
    // quote widget, new spacer, notices, old spacer, lights.
    m_layout->insertItem(1, new QSpacerItem(20, 0, QSizePolicy::Preferred, QSizePolicy::Minimum));
    m_layout->insertWidget(2, m_todoWidget);

    if (links.notices)
        connect(links.notices, &CHttpClient::outTodoListSignal, this, &CStatusBar::onTodoListSlot);
    connect(m_todoLabel, &CScrollLabel::labelClicked, this, &CStatusBar::onLabelClicked);
    connect(m_todoCloseBtn, &QPushButton::clicked, this, &CStatusBar::onTodoClosed);
    if (links.notices)
        connect(this, &CStatusBar::todoClosedSignal, links.notices, &CHttpClient::onTodoClosed);
    connect(UiData::instance(), &UiData::themeChangedSignal, this, &CStatusBar::onThemesChanged);

    // Hidden and connected before startUp, so a list delivered during that call reaches the slot
    // and the strip it shows is not hidden again here.
    m_todoWidget->hide();
    if (links.notices)
        links.notices->startUp();

    // onThemesChanged runs only on a signal, so the starting colour has to be set here.
    m_todoLabel->setHighlightColor(highlightColorOf(UiData::instance()->getThemesType()));

    m_todoWidget->setObjectName(QStringLiteral("todoWidget"));
    m_todoIconBtn->setObjectName(QStringLiteral("todoIconBtn"));
    m_todoLabel->setObjectName(QStringLiteral("todoLabel"));
    m_todoCloseBtn->setObjectName(QStringLiteral("commonPushButtonClose"));
    // One shared name replaces the three separate ones given above; findChild with the earlier
    // names no longer finds the boxes.
    for (CCheckBox* box : {m_ckbTradeServer, m_ckbQuoteServer, m_ckbDataBus})
        box->setObjectName(QStringLiteral("chkBoxServer"));

    // Opens the real dialog modally; the list stays ours while it is open.
    m_dialogOpener = [](const HttpClient::TodoNoticeList& list, int index, int language,
                        const QString& titleColor, const QString& textColor) {
        auto* dialog = new CTodoListDialog(nullptr);
        // Colours go first because setTodoList draws the page at once.
        dialog->setTextColors(titleColor, textColor);
        // The dialog keeps a pointer to m_todoList, so a list that arrives while exec runs is what
        // its next page turn reads.
        dialog->setTodoList(list, index, language);
        dialog->exec();
    };
}

CStatusBar::~CStatusBar()
{
    // The manager has to outlive this widget, because it is called here through the raw pointer
    // taken from the links.
    if (m_connectManage)
        m_connectManage->removeObserver(this);
}

void CStatusBar::retranslateForm()
{
    m_ckbTradeServer->setText(tr("Trade Server"));
    m_ckbQuoteServer->setText(tr("Quote Server"));
    m_ckbDataBus->setText(tr("Message Bus"));
}

void CStatusBar::onConnectStatusDuv(bool connected)
{
    m_ckbTradeServer->setChecked(connected);
}

void CStatusBar::onUpdateQuoteServerStatus(bool ok)
{
    m_ckbQuoteServer->setChecked(ok);
}

QString CStatusBar::titleOf(const HttpClient::STTodoNotice& notice, int language)
{
    if (language == 1)
        return notice.tcTitle;
    if (language == 2)
        return notice.enTitle;
    return notice.cnTitle;
}

QString CStatusBar::highlightColorOf(int theme)
{
    if (theme == BaseConfig::Themes_Dark)
        return QStringLiteral("#FFA800");
    if (theme == 3)
        return QStringLiteral("#0078FF");
    return QStringLiteral("#000000");
}

void CStatusBar::onThemesChanged(BaseConfig::ThemesType theme)
{
    m_todoLabel->setHighlightColor(highlightColorOf(theme));
}

// The list comes by value, so changeEvent can pass m_todoList itself.
void CStatusBar::onTodoListSlot(HttpClient::TodoNoticeList todoList)
{
    if (&todoList != &m_todoList)
        m_todoList = todoList;
    // Each title is followed by the separator, the last one too: titles A and B give A, separator,
    // B, separator.
    QString text;
    for (const HttpClient::STTodoNotice& notice : std::as_const(m_todoList))
        text += titleOf(notice, m_language) + CScrollLabel::kSeparator;
    m_todoLabel->setScrollText(text);
    // Nothing here sets m_todoClosed back to false, so after a close new lists are still stored
    // and joined but stay hidden. An empty list hides the strip as well.
    m_todoWidget->setVisible(!m_todoClosed && !m_todoList.isEmpty());
}

void CStatusBar::onLabelClicked(const QString& title)
{
    int index = -1;
    // Titles are compared as text in the current language and the first match wins, so notices
    // sharing a title open at the earliest one. An unknown title does nothing.
    for (int i = 0; i < m_todoList.size(); ++i) {
        if (titleOf(m_todoList.at(i), m_language) == title) {
            index = i;
            break;
        }
    }
    if (index < 0)
        return;
    const int theme = UiData::instance()->getThemesType();
    const QString titleColor = theme == 0   ? QStringLiteral("#FFFFFF")
                               : theme == 3 ? QStringLiteral("#121C32")
                                            : QStringLiteral("#000000");
    const QString textColor = theme == 0   ? QStringLiteral("#B4B6D2")
                              : theme == 3 ? QStringLiteral("#546484")
                                           : QStringLiteral("#000000");
    if (m_dialogOpener)
        m_dialogOpener(m_todoList, index, m_language, titleColor, textColor);
}

void CStatusBar::onTodoClosed()
{
    // The flag is set before the signal goes out, so receivers already see isTodoClosed() as true.
    m_todoClosed = true;
    m_todoLabel->setScrollText(QString());
    m_todoWidget->hide();
    emit todoClosedSignal();
}

void CStatusBar::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange) {
        retranslateForm();
        if (m_quoteView)
            m_quoteView->retranslate();
        // The language must be reread before the slot runs, or the titles would be joined in the
        // old one.
        m_language = m_store->getViewParam(3);
        onTodoListSlot(m_todoList);
    }
    QWidget::changeEvent(event);
}

void CStatusBar::enterEvent(QEnterEvent* event)
{
    emit enterSignal();
    QWidget::enterEvent(event);
}

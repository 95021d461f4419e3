/*
 * Asks for one day and passes it on by signal; what happens with that day is up to the connected
 * receiver. The caller fills the box through setLogDates, OK sends the chosen text and accepts,
 * and Cancel rejects without sending anything.
 */
#include "UploadLogView.h"

#include "CommonComboBox.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

UploadLogView::UploadLogView(QWidget* parent) : CommonDialog(parent)
{
    setObjectName(QStringLiteral("UploadLogView"));
    resize(221, 156);
    m_mainWidget = new QWidget(this);
    m_mainWidget->setObjectName(QStringLiteral("m_mainWidget"));
    auto* layout = new QVBoxLayout(m_mainWidget);
    layout->setSpacing(20);
    const QMargins m = layout->contentsMargins();
    // Only the side margins are fixed; top and bottom keep the values the style gave.
    layout->setContentsMargins(15, m.top(), 15, m.bottom());
    auto* dateRow = new QHBoxLayout;
    m_label = new QLabel(m_mainWidget);
    m_label->setObjectName(QStringLiteral("label"));
    m_label->setMinimumWidth(40);
    m_comboBoxLogDate = new CCommonComboBox(m_mainWidget);
    m_comboBoxLogDate->setObjectName(QStringLiteral("m_comboBoxLogDate"));
    m_comboBoxLogDate->setMinimumHeight(25);
    dateRow->addWidget(m_label, 1);
    dateRow->addWidget(m_comboBoxLogDate, 10);
    layout->addLayout(dateRow);
    auto* buttonRow = new QHBoxLayout;
    m_okButton = new QPushButton(m_mainWidget);
    m_okButton->setObjectName(QStringLiteral("OKButton"));
    m_cancelButton = new QPushButton(m_mainWidget);
    m_cancelButton->setObjectName(QStringLiteral("CancelButton"));
    for (QPushButton* b : {m_okButton, m_cancelButton}) {
        b->setFixedSize(86, 30);
        buttonRow->addWidget(b);
    }
    layout->addLayout(buttonRow);
    setContentWidget(m_mainWidget);
    // Must follow the creation of the label and both buttons, as it writes to them without a
    // check.
    retranslate();
    connect(m_okButton, &QPushButton::clicked, this, &UploadLogView::onOKButtonClicked);
    connect(m_cancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

void UploadLogView::retranslate()
{
    setTitle(tr("Log Upload"));
    m_label->setText(tr("date"));
    m_okButton->setText(tr("OK"));
    m_cancelButton->setText(tr("Cancel"));
}

void UploadLogView::setLogDates(const QStringList& days)
{
    // Inserting at the current count appends, so a second call adds its days after the first ones
    // instead of replacing them.
    m_comboBoxLogDate->insertItems(m_comboBoxLogDate->count(), days);
}

void UploadLogView::onOKButtonClicked()
{
    // Sent before accept(), so a directly connected slot has finished by the time the dialog
    // closes.
    emit uploadLogSignal(m_comboBoxLogDate->currentText());
    accept();
}

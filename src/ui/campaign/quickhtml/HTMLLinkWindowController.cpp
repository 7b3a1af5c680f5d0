/*
 * Edits the address, the kind and the tracking of one link entity. setLink hands over the entity
 * and sync shows it; nothing is written back until okButt, so cancelling leaves the entity as it
 * was. Both closing signals carry m_xpath, which tells the listener the place concerned.
 */
#include "HTMLLinkWindowController.h"

#include "campaigns/CampaignContentEntities.h"
#include "core/Strings.h"
#include "html/LinkTypeTag.h"
#include "ui/widgets/QVTokenFieldView.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The kind whose link shows the unsubscription page is not one a link of the text takes.
constexpr int kUnsubscribeShow = 18;

} // namespace

HTMLLinkWindowController::HTMLLinkWindowController(QWidget* window, const QStringList& fieldCaptions)
    : QuickHtmlSheet(window)
{
    setObjectName(QStringLiteral("HTMLLinkWindowController"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 20, 24, 20);
    layout->setSpacing(12);
    layout->addWidget(styledLabel("quickhtmlpage_link_title", 107));

    m_tokenField = new QVTokenFieldView(this);
    m_tokenField->setObjectName(QStringLiteral("quickHtmlLinkAddress"));
    // The field captions are given once, at construction, before setLink can put an address into
    // the field.
    m_tokenField->startWithCampaign(fieldCaptions);
    m_tokenField->setMinimumHeight(28);
    layout->addWidget(m_tokenField);

    auto* kindRow = new QHBoxLayout;
    kindRow->addWidget(styledLabel("quickhtmlpage_link_type", 109));
    m_type = new QComboBox(this);
    m_type->setObjectName(QStringLiteral("quickHtmlLinkKind"));
    // The code is kept as item data because a kind is left out of the list, so row numbers cannot
    // stand for codes.
    for (const LinkTypeTag& type : LinkTypeTag::allLinkTypes()) {
        if (type.code() != kUnsubscribeShow)
            m_type->addItem(type.caption(), type.code());
    }
    kindRow->addWidget(m_type, 1);
    layout->addLayout(kindRow);

    m_follow = new QCheckBox(Strings::text(QStringLiteral("quickhtmlpage_link_follow")), this);
    m_follow->setObjectName(QStringLiteral("quickHtmlLinkFollow"));
    applyStyle(m_follow, 15);
    layout->addWidget(m_follow);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    auto* cancel = styledButton("quickhtmlpage_link_cancel", 98);
    auto* ok = styledButton("quickhtmlpage_link_ok", 97);
    buttons->addWidget(cancel);
    buttons->addWidget(ok);
    layout->addLayout(buttons);
    connect(cancel, &QAbstractButton::clicked, this, &HTMLLinkWindowController::cancelButt);
    connect(ok, &QAbstractButton::clicked, this, &HTMLLinkWindowController::okButt);
    setFixedWidth(480);
}

// May be called again to show another link. With a null link the widgets keep what they show, and
// okButt then closes without a signal.
void HTMLLinkWindowController::setLink(std::shared_ptr<CampaignLinkEntity> link)
{
    m_link = std::move(link);
    sync();
}

void HTMLLinkWindowController::sync()
{
    if (!m_link)
        return;
    m_tokenField->setStringValue(m_link->URL());
    // findData gives -1 for a kind that is not in the list, which leaves the box without a
    // selection; okButt relies on this to recognise such a kind.
    m_type->setCurrentIndex(m_type->findData(int(m_link->Kind())));
    // A link counts as followed when its TrackingID is anything but null, whatever the value is.
    m_follow->setChecked(!m_link->value(QStringLiteral("TrackingID")).isNull());
}

void HTMLLinkWindowController::okButt()
{
    if (m_link) {
        // A kind not offered keeps the row's kind unless the user picked one.
        if (m_type->currentIndex() >= 0)
            m_link->setKind(m_type->currentData().toInt());
        // Unticking writes a null QVariant, the state that sync reads back as not followed.
        m_link->setValue(QStringLiteral("TrackingID"),
                         m_follow->isChecked() ? QVariant(QStringLiteral("")) : QVariant());
        m_link->setURL(m_tokenField->stringValue());
        // Sent after the kind, tracking and address are all set, so the listener receives the
        // finished link.
        emit linkEditorDidConfirmWithLink(m_link, m_xpath);
    }
    close();
}

void HTMLLinkWindowController::cancelButt()
{
    // Sent even when no link was set, unlike the confirmation.
    emit linkEditorDidCancelWithXpath(m_xpath);
    close();
}

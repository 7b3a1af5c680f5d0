/*
 * Connects the controls of the service page panel to m_choice, which holds the values that are
 * validated, previewed and saved. makeServicePanel builds the controls, and setUpAfterLoad fills
 * them once from the choice. From then on the flow is reversed: the mail field, the look menu and
 * the confirmation box each write the user's change into m_choice.
 */
#include "UnsubscribeLinkPopin.h"

#include "core/Strings.h"
#include "session/AccountSettings.h"
#include "ui/campaign/settings/SettingsPageControls.h"
#include "ui/kit/Button.h"
#include "ui/kit/FontManager.h"
#include "ui/kit/TarvonelTextfield.h"

#include <QLabel>

// The context is moved only into m_choice, because bases are initialised before members: moving it
// into the base would leave m_choice an emptied one.
UnsubscribeLinkPopin::UnsubscribeLinkPopin(const QString& title, LinkPopinContext context, OkBlock ok)
    : LinkChoicePopin(title, context, std::move(ok))
    , m_choice(std::move(context))
{
}

LinkChoicePopin::Texts UnsubscribeLinkPopin::texts() const
{
    // The strings are matched to the members of Texts by position, so their order must follow its
    // declaration.
    return {Strings::text(QStringLiteral("UcCampUnsubsubscribeLink_TemplateKind")),
            Strings::text(QStringLiteral("UcCampUnsubsubscribeLink_WebsiteKind")),
            Strings::text(QStringLiteral("UcCampUnsubsubscribeLink_TemplateKind_Info")),
            Strings::text(QStringLiteral("UcCampUnsubsubscribeLink_WebsiteKind_Info")),
            Strings::text(QStringLiteral("UcCampSend_UnsubscribeLink")),
            Strings::text(QStringLiteral("UcCampUnsubscribeLink_LinkURLError"))};
}

QWidget* UnsubscribeLinkPopin::makeServicePanel(QWidget* parent)
{
    auto* panel = new QWidget(parent);
    auto* lookTitle = new QLabel(Strings::text(QStringLiteral("UcCampUnsubsubscribeLink_Template")), panel);
    lookTitle->setGeometry(30, 12, 200, 20);
    m_templateScrollButton = new ScrollButton(panel);
    m_templateScrollButton->setObjectName(QStringLiteral("unsubscribePageLook"));
    m_templateScrollButton->setAutoresizing(false);
    m_templateScrollButton->setDynamicTitle(true);
    m_templateScrollButton->setGeometry(30, 34, 270, 28);
    KeyedValues<AttributedString> titles;
    QVariantList keys;
    const QMap<qint64, QString>& looks = AccountSettings::unsubscribePageLooks();
    // QMap iterates by ascending key, so keys lists the looks by rising number. The same number
    // comes back from selectedKey() and is stored as pageLook.
    for (auto it = looks.cbegin(); it != looks.cend(); ++it) {
        titles.insert(it.key(), FontManager::styledText(it.value(), 240));
        keys.append(it.key());
    }
    m_templateScrollButton->setMenuTitles(titles, keys);
    m_templateScrollButton->setDelegate(this);

    auto* mailTitle = new QLabel(Strings::text(QStringLiteral("UcCampUnsubsubscribeLink_AdminEmail")), panel);
    mailTitle->setGeometry(330, 12, 280, 20);
    m_templateMail = new TarvonelTextfield(QRectF(330, 34, 280, 28), panel);
    m_templateMail->setObjectName(QStringLiteral("unsubscribeAdminEmail"));
    // textEdited fires for the user's typing but not for setText, so filling the field in
    // setUpAfterLoad neither writes back nor triggers a check.
    connect(m_templateMail, &QLineEdit::textEdited, this, [this](const QString& text) {
        m_choice.emailAdmin = text;
        checkValidity();
    });

    m_templateConfirmButt = SettingsPageControls::checkBox(panel);
    m_templateConfirmButt->setObjectName(QStringLiteral("unsubscribeConfirmation"));
    m_templateConfirmButt->move(26, 76);
    SettingsPageControls::configCheckBox(
        m_templateConfirmButt, Strings::text(QStringLiteral("UcCampUnsubsubscribeLink_ConfirmTemplateKind")), nullptr);
    m_templateConfirmButt->setTarget(this, "confirmationChanged");
    return panel;
}

void UnsubscribeLinkPopin::setUpAfterLoad()
{
    m_templateScrollButton->selectItemWithKey(m_choice.pageLook);
    m_templateMail->setText(m_choice.emailAdmin);
    m_templateConfirmButt->setState(m_choice.confirmation);
    LinkChoicePopin::setUpAfterLoad();
    // Settings that were incomplete at opening are completed before the popin closes.
    if (!m_isCloseable) {
        // Read after the base set-up, from the state in which that leaves the button. Once set,
        // the optional is not overwritten here, so a popin that opens with the button disabled is
        // marked not closeable.
        m_isCloseable = getOutButt()->isEnabled();
        setCloseable(*m_isCloseable);
    }
}

void UnsubscribeLinkPopin::selectedItem(ScrollButton* button)
{
    // With no valid key the earlier look stays; converting an invalid QVariant would give 0
    // instead.
    if (button->selectedKey().isValid())
        m_choice.pageLook = button->selectedKey().toLongLong();
}

void UnsubscribeLinkPopin::confirmationChanged()
{
    // No validity check follows, since canValidate does not look at the confirmation; it only
    // decides between kinds 2 and 1 on saving.
    m_choice.confirmation = m_templateConfirmButt->state();
}

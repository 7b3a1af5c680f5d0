/*
 * Builds the page about the previous version's subscription and opens its web address when the
 * button is clicked. The address comes from the translated strings, so it is looked up at the
 * click and checked before it is handed to LinkOpening.
 */
#include "GeneralMigrationViewController.h"

#include "core/Log.h"
#include "core/Strings.h"
#include "ui/kit/ActivatedButton.h"
#include "ui/kit/LinkOpening.h"
#include "ui/kit/StyledLabel.h"
#include "ui/settings/SettingsControls.h"

#include <QUrl>

namespace {

constexpr int Margin = 40;

} // namespace

GeneralMigrationViewController::GeneralMigrationViewController(Navigator& navigator)
    : Screen(navigator)
{
}

QString GeneralMigrationViewController::title() const
{
    return Strings::text(QStringLiteral("UcSettingsGeneral_Tarvonel3Migration"));
}

QWidget* GeneralMigrationViewController::loadView()
{
    QWidget* view = SettingsControls::page(QStringLiteral("GeneralMigrationViewController"));
    SettingsControls::label(view, QStringLiteral("migrationSubscriptionTitle"),
                            QStringLiteral("UcSettingsGeneral_Tarvonel3Subscription"), 340)
        ->setGeometry(Margin, 30, 820, 28);
    SettingsControls::label(view, QStringLiteral("migrationSubscriptionText"),
                            QStringLiteral("UcSettingsGeneral_Tarvonel3SubscriptionMessage"), 243)
        ->setGeometry(Margin, 64, 640, 80);
    m_subscriptionButton = SettingsControls::actionButton(view, QStringLiteral("migrationLearnMore"),
                                                          QStringLiteral("UcSettingsGeneral_LearnMore"));
    // Sets the button's right edge at 40 + 820 = 860, level with the end of the title.
    m_subscriptionButton->setGeometry(Margin + 820 - 150, 84, 150, 30);
    connect(m_subscriptionButton, &QAbstractButton::clicked, this, [this] { tarvonel3MigrationButtonOnClick(); });
    // No section for the previous version's data: this version cannot read it, and a
    // location with an import that does nothing would promise it.
    return view;
}

bool GeneralMigrationViewController::tarvonel3MigrationButtonOnClick()
{
    const QString address = Strings::text(QStringLiteral("UcSettingsGeneral_Tarvonel3SubcriptionLink"));
    // Strict parsing refuses a malformed address instead of repairing it.
    const QUrl url(address, QUrl::StrictMode);
    // A bare word still parses as a valid relative URL, so the host is tested too. The tests run
    // left to right: nothing is opened unless both pass, and a failed opening is reported the same
    // way.
    if (!url.isValid() || url.host().isEmpty() || !LinkOpening::open(url)) {
        QV_LOG_DEBUG("Failed to open url: %1", address);
        return false;
    }
    return true;
}

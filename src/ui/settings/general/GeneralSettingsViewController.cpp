/*
 * Builds the general settings rows and carries out their changes: language, time zone, data
 * folder, quick start and signature. Both menus report to selectedItem, which leads to a question
 * through showMessage; a Yes stores the choice, then waitForTasks holds back the relaunch or relog
 * until running tasks are done. Moving the folder goes from requestMove to startMove, copies in
 * the background and returns to the main thread in moveCopied or moveFailed. Answers can arrive
 * after the screen is gone, so callbacks hold a QPointer and test it before touching a member.
 */
#include "GeneralSettingsViewController.h"

#include "TimeZoneChoices.h"

#include "account/Account.h"
#include "core/DataFolderMove.h"
#include "core/Dispatch.h"
#include "core/Functions.h"
#include "core/Language.h"
#include "core/Log.h"
#include "core/SettingsManager.h"
#include "core/StorageFailure.h"
#include "core/Strings.h"
#include "core/ZKLogManager.h"
#include "session/AccountContext.h"
#include "session/AccountHolder.h"
#include "session/StoreManager.h"
#include "session/UserInterfaceSettings.h"
#include "ui/kit/ActivatedButton.h"
#include "ui/kit/FailureMessageLabel.h"
#include "ui/kit/FontManager.h"
#include "ui/kit/LinkOpening.h"
#include "ui/kit/StyledLabel.h"
#include "ui/screen/popins/ChoicePopinController.h"
#include "ui/settings/SettingsControls.h"

#include <QCheckBox>
#include <QDir>
#include <QFontMetrics>
#include <QPointer>
#include <QProgressBar>
#include <QTimeZone>
#include <QTimer>
#include <QUrl>

namespace {

constexpr int Margin = 40;
// The rows span x = 40 to 860; controls on the right are placed back from Margin + Width.
constexpr int Width = 820;

// One set of hooks shared by all instances of the screen, built on first use. Until setHooks is
// called they are empty, so callers test a hook before calling it.
GeneralSettingsViewController::Hooks& hooks()
{
    static GeneralSettingsViewController::Hooks hooks;
    return hooks;
}

QString text(const char* key)
{
    return Strings::text(QLatin1String(key));
}

std::shared_ptr<StoreManager> storeOf(const AccountContext* context)
{
    return context ? context->storeManager : nullptr;
}

// The defaults stand for a missing store, license or account: no kind, signature off, not an
// administrator. The row is then still built, with its switch off and disabled.
struct SignatureFacts
{
    std::optional<double> kind;
    bool on = false;
    bool isAdmin = false;
};

SignatureFacts signatureFacts(const AccountContext* context)
{
    SignatureFacts facts;
    const auto store = storeOf(context);
    if (!store)
        return facts;
    const std::optional<License> license = store->store().license;
    if (!license)
        return facts;
    facts.isAdmin = license->isAdmin;
    if (license->account) {
        facts.kind = license->account->signatureKind;
        // The signature counts as on when its text is not empty; an absent text counts as empty.
        facts.on = !license->account->signature.value_or(QString()).isEmpty();
    }
    return facts;
}

QString refusalKey(DataFolderMove::Refusal refusal)
{
    switch (refusal) {
    case DataFolderMove::Refusal::InsideRoot:
        return QStringLiteral("UcSettingsGeneral_LocationInsideRoot");
    case DataFolderMove::Refusal::NotEmpty:
        return QStringLiteral("UcSettingsGeneral_LocationNotEmpty");
    case DataFolderMove::Refusal::NotWritable:
        return QStringLiteral("UcSettingsGeneral_LocationNotWritable");
    // Takes the refusals without a sentence of their own. requestMove deals with None and
    // SameFolder before it asks for a key.
    default:
        return QStringLiteral("UcSettingsGeneral_LocationFailed");
    }
}

} // namespace

// Replaces the whole set, so a hook left empty in the new one is switched off. The body needs ::
// because the parameter hides the function of the same name.
void GeneralSettingsViewController::setHooks(Hooks hooks)
{
    ::hooks() = std::move(hooks);
}

// The language and root are those in use when the screen is made. The language member stays as it
// is, since a change takes effect by relaunching, while the root is updated at the end of a move.
GeneralSettingsViewController::GeneralSettingsViewController(Navigator& navigator,
                                                             std::shared_ptr<const AccountContext> context)
    : Screen(navigator)
    , m_context(std::move(context))
    , m_currentLanguage(currentLanguage())
    , m_currentRoot(SettingsManager::rootFolderPath())
{
}

// Tells a running copy to stop. The background task holds its own share of the flag, so the flag
// outlives the screen.
GeneralSettingsViewController::~GeneralSettingsViewController()
{
    if (m_cancelMove)
        *m_cancelMove = true;
}

// Reads the language of the strings in use, not the stored choice, which may already differ while
// a relaunch is awaited. Anything other than "fr" counts as English.
QString GeneralSettingsViewController::currentLanguage()
{
    return Strings::text(QStringLiteral("lang")) == QLatin1String("fr") ? QStringLiteral("fr") : QStringLiteral("en");
}

QString GeneralSettingsViewController::title() const
{
    return text("UcSettingsGeneral_Settings");
}

QWidget* GeneralSettingsViewController::loadView()
{
    QWidget* view = SettingsControls::page(QStringLiteral("GeneralSettingsViewController"));
    SettingsControls::label(view, QStringLiteral("generalTitle"), QStringLiteral("UcSettingsGeneral_Settings"), 266)
        ->setGeometry(Margin, 16, Width, 28);
    buildLanguageRow(view, 56);
    buildTimeZoneRow(view, 100);
    buildFolderRow(view, 170);
    buildQuickStartRow(view, 250);
    buildSignatureRow(view, 310);
    return view;
}

void GeneralSettingsViewController::buildLanguageRow(QWidget* view, int y)
{
    SettingsControls::label(view, QStringLiteral("generalLanguageLabel"), QStringLiteral("UcSettingsGeneral_Language"),
                            246)
        ->setGeometry(Margin, y + 6, 150, 22);
    m_languageMenu = new ScrollButton(view);
    m_languageMenu->setObjectName(QStringLiteral("generalLanguageMenu"));
    m_languageMenu->setDynamicTitle(true);
    // The delegate call arrives in selectedItem, which tells the two menus apart by their
    // pointers.
    m_languageMenu->setDelegate(this);
    // The list closes with the choice: the restart question comes over a closed list.
    m_languageMenu->setCloseAfterSelection(true);
    m_languageMenu->setGeometry(Margin + 165, y, 200, 32);
    KeyedValues<AttributedString> titles;
    titles.insert(QStringLiteral("en"), FontManager::styledText(QStringLiteral("English"), 2301));
    titles.insert(QStringLiteral("fr"), FontManager::styledText(QStringLiteral("Français"), 2301));
    m_languageMenu->setMenuTitles(titles, QVariantList{QStringLiteral("en"), QStringLiteral("fr")});
    // chooseLanguage ignores the language in use, so selecting it here cannot raise the restart
    // question.
    m_languageMenu->selectItemWithKey(m_currentLanguage);
}

void GeneralSettingsViewController::buildTimeZoneRow(QWidget* view, int y)
{
    SettingsControls::label(view, QStringLiteral("generalTimeZoneLabel"), QStringLiteral("UcSettingsGeneral_TimeZone"),
                            246)
        ->setGeometry(Margin, y + 6, 150, 22);
    m_timeZoneMenu = new ScrollButton(view);
    m_timeZoneMenu->setObjectName(QStringLiteral("generalTimeZoneMenu"));
    m_timeZoneMenu->setDynamicTitle(true);
    m_timeZoneMenu->setDelegate(this);
    m_timeZoneMenu->setCloseAfterSelection(true);
    m_timeZoneMenu->setGeometry(Margin + 165, y, 420, 32);
    KeyedValues<AttributedString> titles;
    QVariantList keys;
    for (const TimeZoneChoices::Item& item :
         TimeZoneChoices::items(QDateTime::currentDateTimeUtc(), zoneInUse().id())) {
        // The zone's name is the key and the title is only for display, so the selected key can be
        // stored and turned back into a QTimeZone.
        titles.insert(item.name, FontManager::styledText(item.title, 243));
        keys.append(item.name);
    }
    m_timeZoneMenu->setMenuTitles(titles, keys);
    m_dateLine = new StyledLabel(view);
    m_dateLine->setObjectName(QStringLiteral("generalDateLine"));
    m_dateLine->setGeometry(Margin + 600, y + 6, 220, 22);
    // Comes last because it selects in the menu and writes the date line, so both must exist.
    settleTimeZone();
}

// Takes the stored zone if this system knows it, else the system's zone, else UTC, so the result
// is a zone with a name. The menu's selection and the comparison in chooseTimeZone rely on that
// name.
QTimeZone GeneralSettingsViewController::zoneInUse() const
{
    const std::optional<QString> stored = UserInterfaceSettings::storedTimeZone(storeOf(m_context.get()));
    if (stored) {
        const QTimeZone named(stored->toUtf8());
        if (named.isValid())
            return named;
    }
    // A system without a named zone of its own (no zone database, an unnamed local time)
    // still needs one the menu can show.
    const QTimeZone system = QTimeZone::systemTimeZone();
    return system.isValid() && !system.id().isEmpty() ? system : QTimeZone::utc();
}

void GeneralSettingsViewController::settleTimeZone()
{
    const auto store = storeOf(m_context.get());
    // Read before the store is written, so that the fallback found here is the one stored below. A
    // stored name that is not valid here is left in the store, while the menu shows the fallback.
    const QTimeZone zone = zoneInUse();
    // No zone stored yet: the one in use is kept as the user's.
    if (store && !UserInterfaceSettings::storedTimeZone(store))
        UserInterfaceSettings::storeTimeZone(store, QString::fromUtf8(zone.id()));
    m_timeZoneMenu->selectItemWithKey(QString::fromUtf8(zone.id()));
    refreshDateLine();
}

// Reads the stored zone again, so a new choice must be stored before this is called.
void GeneralSettingsViewController::refreshDateLine()
{
    const std::optional<QString> stored = UserInterfaceSettings::storedTimeZone(storeOf(m_context.get()));
    const QTimeZone named = stored ? QTimeZone(stored->toUtf8()) : QTimeZone::systemTimeZone();
    // Converts from UTC so that the day is that of the zone: 23:30 UTC in winter is 00:30 the next
    // day in Paris. The converted time carries its zone, which is handed to the formatter with it.
    const QDateTime now =
        QDateTime::currentDateTimeUtc().toTimeZone(named.isValid() ? named : QTimeZone::systemTimeZone());
    const QString line = Functions::fancyDateWithDateWithTimeZone(now, now.timeZone());
    m_dateLine->setAttributedStringValue(FontManager::styledText(line, 246));
}

void GeneralSettingsViewController::buildQuickStartRow(QWidget* view, int y)
{
    SettingsControls::label(view, QStringLiteral("generalQuickStartTitle"),
                            QStringLiteral("UcSettingsGeneral_QuickStartTitle"), 266)
        ->setGeometry(Margin, y + 6, 500, 22);
    ActivatedButton* button = SettingsControls::actionButton(view, QStringLiteral("generalQuickStart"),
                                                             QStringLiteral("UcSettingsGeneral_QuickStartButton"));
    button->setGeometry(Margin + Width - 200, y, 200, 30);
    connect(button, &QAbstractButton::clicked, this, &GeneralSettingsViewController::quickStartButtonOnClick);
}

// The account's signature kind picks the texts: none gives the customer texts, 0 the free ones,
// both with a link button, and 1 the partner ones without it. For another kind both keys stay
// empty, so the title and message are blank but the switch is still shown.
void GeneralSettingsViewController::buildSignatureRow(QWidget* view, int y)
{
    const SignatureFacts facts = signatureFacts(m_context.get());
    QString titleKey;
    QString messageKey;
    bool learnMore = false;
    if (!facts.kind) {
        titleKey = QStringLiteral("UcSettingsGeneral_CustomerSignatureTitle");
        messageKey = QStringLiteral("UcSettingsGeneral_CustomerSignatureMessage");
        learnMore = true;
    } else if (*facts.kind == 0) {
        titleKey = QStringLiteral("UcSettingsGeneral_FreeSignatureTitle");
        messageKey = QStringLiteral("UcSettingsGeneral_FreeSignatureMessage");
        learnMore = true;
    } else if (*facts.kind == 1) {
        titleKey = QStringLiteral("UcSettingsGeneral_PartnerSignatureTitle");
        messageKey = QStringLiteral("UcSettingsGeneral_PartnerSignatureMessage");
    }
    auto* title = new StyledLabel(view);
    title->setObjectName(QStringLiteral("signatureTitle"));
    title->setAttributedStringValue(
        FontManager::styledText(titleKey.isEmpty() ? QString() : Strings::text(titleKey), 266));
    title->setGeometry(Margin, y + 4, 560, 24);
    m_signatureSwitch = new QCheckBox(view);
    m_signatureSwitch->setObjectName(QStringLiteral("signatureSwitch"));
    m_signatureSwitch->setGeometry(Margin + Width - 180, y + 4, 33, 22);
    m_signatureSwitch->setChecked(facts.on);
    // Someone who is not an administrator sees the state but cannot change it. switchChanged
    // applies the same rule when it enables the switch again.
    m_signatureSwitch->setEnabled(facts.isAdmin);
    // clicked is not sent by setChecked, so neither the initial state nor going back after a
    // refusal sends a request.
    connect(m_signatureSwitch, &QCheckBox::clicked, this, &GeneralSettingsViewController::switchChanged);
    m_signatureState = new StyledLabel(view);
    m_signatureState->setObjectName(QStringLiteral("signatureState"));
    m_signatureState->setGeometry(Margin + Width - 140, y + 5, 140, 22);
    m_signatureFailure = new FailureMessageLabel(view);
    m_signatureFailure->setObjectName(QStringLiteral("signatureFailure"));
    m_signatureFailure->setGeometry(Margin + 620, y + 28, Width - 620, 34);
    auto* message = new StyledLabel(view);
    message->setObjectName(QStringLiteral("signatureMessage"));
    message->setAttributedStringValue(
        FontManager::styledText(messageKey.isEmpty() ? QString() : Strings::text(messageKey), 243));
    message->setGeometry(Margin, y + 34, 600, 60);
    if (learnMore) {
        auto* button = SettingsControls::actionButton(view, QStringLiteral("signatureLearnMore"),
                                                      QStringLiteral("UcSettingsGeneral_LearnMore"));
        button->setGeometry(Margin + Width - 150, y + 64, 150, 30);
        const QString linkKey = !facts.kind ? QStringLiteral("UcSettingsGeneral_CustomerSignatureMessageLink")
                                            : QStringLiteral("UcSettingsGeneral_FreeSignatureMessageLink");
        // Captures the key alone, so the handler does not depend on the screen's members, and the
        // address is looked up at the click.
        connect(button, &QAbstractButton::clicked, this, [linkKey] {
            const QString address = Strings::text(linkKey);
            const QUrl url(address, QUrl::StrictMode);
            if (!url.isValid() || url.host().isEmpty() || !LinkOpening::open(url))
                QV_LOG_DEBUG("Failed to open url: %1", address);
        });
    }
    refreshSignatureState();
}

// Takes its text from the switch, so it must run after the switch has been set.
void GeneralSettingsViewController::refreshSignatureState()
{
    m_signatureState->setAttributedStringValue(
        FontManager::styledText(m_signatureSwitch->isChecked() ? text("UcSettingsGeneral_SignatureActivated")
                                                               : text("UcSettingsGeneral_SignatureDeactivated"),
                                243));
}

// Needs the label's geometry set beforehand, since the text is shortened to its width.
void GeneralSettingsViewController::showFolder(const QString& path)
{
    // One line, shortened in the middle so both the start and the folder's name show;
    // the whole path is in the tooltip.
    const AttributedString styled = FontManager::styledText(path, 243);
    // Measured with the font the styled text is drawn in; the label's own font may have other
    // widths and serves only when the style names none.
    const QFont font = styled.attributesAt(0).font.value_or(m_folderValue->font());
    const QString shown = QFontMetrics(font).elidedText(path, Qt::ElideMiddle, m_folderValue->width());
    m_folderValue->setAttributedStringValue(FontManager::styledText(shown, 243));
    m_folderValue->setToolTip(path);
}

void GeneralSettingsViewController::buildFolderRow(QWidget* view, int y)
{
    SettingsControls::label(view, QStringLiteral("dataFolderLabel"), QStringLiteral("UcSettingsGeneral_location"), 246)
        ->setGeometry(Margin, y + 6, 150, 22);
    m_folderValue = new StyledLabel(view);
    m_folderValue->setObjectName(QStringLiteral("dataFolderValue"));
    // The width is 820 - 165 - 220 = 435, so the path runs from x = 205 to 640 and leaves 20
    // before the button at 660.
    m_folderValue->setGeometry(Margin + 165, y + 6, Width - 165 - 220, 22);
    showFolder(m_currentRoot);
    m_folderButton = SettingsControls::actionButton(view, QStringLiteral("dataFolderChange"),
                                                    QStringLiteral("UcSettingsGeneral_ChangeLocation"));
    m_folderButton->setGeometry(Margin + Width - 200, y, 200, 30);
    connect(m_folderButton, &QAbstractButton::clicked, this, &GeneralSettingsViewController::directoryButtonOnClick);
    m_moveProgress = new QProgressBar(view);
    m_moveProgress->setObjectName(QStringLiteral("dataFolderProgress"));
    m_moveProgress->setGeometry(Margin + 165, y + 40, Width - 165, 16);
    // In thousandths, the unit startMove reports.
    m_moveProgress->setRange(0, 1000);
    m_moveProgress->setVisible(false);
}

// Shows a popin with one or two buttons; an empty noKey leaves the second without a title. The no
// action is passed for both remaining answers, so a question that ends without a Yes is undone in
// the same way. If the screen is gone when the answer comes, the popin still closes but the action
// is dropped.
void GeneralSettingsViewController::showMessage(const QString& titleKey, const QString& caption, const QString& yesKey,
                                                const QString& noKey, std::function<void()> yes,
                                                std::function<void()> no)
{
    const QPointer<GeneralSettingsViewController> self(this);
    const auto answer = [self](std::function<void()> then) {
        return [self, then](ChoicePopinController* popin) {
            popin->close();
            if (!self)
                return;
            // Let go before the action runs, because the action may show another message and store
            // it in m_message; a reset afterwards would drop the new one.
            self->m_message.reset();
            if (then)
                then();
        };
    };
    m_message = ChoicePopinController::displayWithTitle(Strings::text(titleKey), caption, Strings::text(yesKey),
                                                        noKey.isEmpty() ? QString() : Strings::text(noKey), QVariant(),
                                                        answer(yes), answer(no), answer(no));
}

void GeneralSettingsViewController::selectedItem(ScrollButton* button)
{
    if (button == m_languageMenu)
        chooseLanguage(button->selectedKey().toString());
    else if (button == m_timeZoneMenu)
        chooseTimeZone(button->selectedKey().toString());
}

// The choice counts only after a Yes and a successful write. A No or a failed write puts the menu
// back to m_currentLanguage, which is unchanged until the relaunch.
void GeneralSettingsViewController::chooseLanguage(const QString& code)
{
    if (code == m_currentLanguage || code.isEmpty())
        return;
    m_languageMenu->selectItemWithKey(code);
    const QPointer<GeneralSettingsViewController> self(this);
    showMessage(
        QStringLiteral("UcSettingsGeneral_ChangeLanguageTitle"), text("UcSettingsGeneral_ChangeLanguageMessage"),
        QStringLiteral("Yes"), QStringLiteral("No"),
        [self, code] {
            // The next start reads the choice from the file: it relaunches once it landed.
            Language::setLanguage(code, [self](bool stored) {
                if (!self)
                    return;
                if (!stored) {
                    self->m_languageMenu->selectItemWithKey(self->m_currentLanguage);
                    self->showMessage(QStringLiteral("UcSettingsGeneral_ChangeLanguageTitle"),
                                      StorageFailure::failureText(QStringLiteral("UcSettingsGeneral_LanguageNotSaved"),
                                                                  {}, Language::storedIn()),
                                      QStringLiteral("UcGeneral_OK"), QString(), {}, {});
                    return;
                }
                // Reached only when the choice is stored; relaunching sooner could start again in
                // the old language.
                self->waitForTasks([] {
                    if (hooks().relaunch)
                        hooks().relaunch();
                });
            });
        },
        [self] {
            if (self)
                self->m_languageMenu->selectItemWithKey(self->m_currentLanguage);
        });
}

void GeneralSettingsViewController::chooseTimeZone(const QString& name)
{
    // Taken before anything is stored, so that a No can put this zone back in the menu.
    const QString inUse = QString::fromUtf8(zoneInUse().id());
    if (name == inUse || name.isEmpty())
        return;
    m_timeZoneMenu->selectItemWithKey(name);
    const QPointer<GeneralSettingsViewController> self(this);
    showMessage(
        QStringLiteral("UcSettingsGeneral_ChangeTimeZoneTitle"), text("UcSettingsGeneral_ChangeTimeZoneMessage"),
        QStringLiteral("Yes"), QStringLiteral("No"),
        [self, name] {
            if (!self)
                return;
            QV_LOG_DEBUG("selected TimeZone: %1", name);
            if (!UserInterfaceSettings::storeTimeZone(storeOf(self->m_context.get()), name))
                return;
            // After the store, because the date line reads the zone from there.
            self->refreshDateLine();
            self->waitForTasks([] {
                if (hooks().relog)
                    hooks().relog();
            });
        },
        [self, inUse] {
            if (self)
                self->m_timeZoneMenu->selectItemWithKey(inUse);
        });
}

void GeneralSettingsViewController::quickStartButtonOnClick()
{
    if (hooks().startQuickStart)
        hooks().startQuickStart();
}

// The switch has already changed when this runs, so its state is the value asked for. The
// request's answer either confirms it or puts it back.
void GeneralSettingsViewController::switchChanged()
{
    const bool on = m_signatureSwitch->isChecked();
    // Disabled until the answer comes, so that a second click cannot send an opposite request
    // while the first is under way.
    m_signatureSwitch->setEnabled(false);
    m_signatureFailure->clearFailure();
    const QPointer<GeneralSettingsViewController> self(this);
    AccountHolder::setSignature(storeOf(m_context.get()), on, [self, on](bool accepted, const ServiceFailure& failure) {
        if (!self)
            return;
        // The right is read afresh, as the license in the store may have changed during the
        // request.
        self->m_signatureSwitch->setEnabled(signatureFacts(self->m_context.get()).isAdmin);
        // Back to what the service holds, and said: the switch alone going back is easily missed.
        if (!accepted) {
            self->m_signatureSwitch->setChecked(!on);
            self->m_signatureFailure->showFailure(
                failure.sentence(Strings::text(QStringLiteral("UcSettingsGeneral_SignatureNotSaved")),
                                 Strings::text(QStringLiteral("UcSettingsGeneral_SignatureUpdateFailed"))));
        }
        self->refreshSignatureState();
    });
}

// Runs the action once the tasks are done, testing again every 500 ms. It is a limit and not a
// guarantee: with 10 attempts and tasks still busy, the action runs anyway after about 5 seconds
// and the timeout is logged. Without the hook the action runs at once, before this method returns.
void GeneralSettingsViewController::waitForTasks(std::function<void()> then, int attempts)
{
    if (!hooks().areAllTasksDone || hooks().areAllTasksDone() || attempts <= 0) {
        if (attempts <= 0)
            QV_LOG_ERROR("General Settings - Error: active tasks checking timeout");
        then();
        return;
    }
    const QPointer<GeneralSettingsViewController> self(this);
    QTimer::singleShot(500, this, [self, then, attempts] {
        // If the screen goes away during the wait, the action is dropped.
        if (self)
            self->waitForTasks(then, attempts - 1);
    });
}

void GeneralSettingsViewController::directoryButtonOnClick()
{
    if (m_moving || !hooks().chooseFolder)
        return;
    // The chooser starts from the current root; an empty answer means no folder was chosen.
    const QString chosen = hooks().chooseFolder(m_currentRoot);
    if (!chosen.isEmpty())
        requestMove(chosen);
}

// True means that the question was put to the user, not that anything has moved. False covers a
// move under way, the same folder, which is passed over without a message, and a refusal, which is
// explained in one.
bool GeneralSettingsViewController::requestMove(const QString& chosenFolder)
{
    if (m_moving)
        return false;
    const QString destination = DataFolderMove::destinationFor(chosenFolder);
    const DataFolderMove::Refusal refusal = DataFolderMove::check(m_currentRoot, destination);
    // The chosen folder is compared as well, since the destination is derived from it and may
    // differ when the user picks the current root itself. cleanPath makes "/data/app/" and
    // "/data/x/../app" equal to "/data/app".
    if (refusal == DataFolderMove::Refusal::SameFolder ||
        QDir::cleanPath(chosenFolder) == QDir::cleanPath(m_currentRoot))
        return false;
    if (refusal != DataFolderMove::Refusal::None) {
        QV_LOG_ERROR("Files location modification refused: %1", destination);
        showMessage(QStringLiteral("UcSettingsGeneral_ChangeTarvonelPathTitle"), Strings::text(refusalKey(refusal)),
                    QStringLiteral("UcGeneral_OK"), QString(), {}, {});
        return false;
    }
    const QPointer<GeneralSettingsViewController> self(this);
    showMessage(
        QStringLiteral("UcSettingsGeneral_ChangeTarvonelPathTitle"),
        text("UcSettingsGeneral_ChangeTarvonelPathMessage"), QStringLiteral("Yes"), QStringLiteral("No"),
        [self, destination] {
            if (self)
                self->startMove(destination);
        },
        [] { QV_LOG_DEBUG("Change directory action aborted"); });
    return true;
}

// Copies on a background thread and leaves the old root in use meanwhile. Members and widgets are
// touched only on the main thread, so the task works on copies of the paths and posts its progress
// and result back.
void GeneralSettingsViewController::startMove(const QString& destination)
{
    m_moving = true;
    m_folderButton->setActivated(false);
    m_moveProgress->setValue(0);
    m_moveProgress->setVisible(true);
    // A new flag for each move, so one set for an earlier copy cannot stop this one.
    m_cancelMove = std::make_shared<std::atomic<bool>>(false);
    const QPointer<GeneralSettingsViewController> self(this);
    const QString root = m_currentRoot;
    const auto cancelled = m_cancelMove;
    runInBackground([self, root, destination, cancelled] {
        QString error;
        const bool copied = DataFolderMove::copy(
            root, destination,
            [self](qint64 done, qint64 total) {
                // Multiplies in 64 bits before dividing, so small steps are not lost: 250 of 2000
                // bytes gives 125. A total of 0 would divide by zero, so an empty copy counts as
                // complete.
                const int permille = total > 0 ? int(done * 1000 / total) : 1000;
                runOnMainThreadAsync([self, permille] {
                    if (self)
                        self->m_moveProgress->setValue(permille);
                });
            },
            cancelled.get(), &error);
        runOnMainThreadAsync([self, destination, copied, error] {
            if (self)
                self->moveCopied(destination, copied, error);
        });
    });
}

// The order protects the data: the old root is removed only after the copy has succeeded, the
// application has switched to the destination and the wait for tasks has ended. A failure in
// either of the first two steps leaves the old root in place.
void GeneralSettingsViewController::moveCopied(const QString& destination, bool copied, const QString& error)
{
    if (!copied)
        return moveFailed(error);
    QV_LOG_DEBUG("Files copy succeeded");
    QString switchError;
    if (!DataFolderMove::switchTo(destination, &switchError))
        return moveFailed(switchError);
    // From here on the application's data lives at the destination.
    const QString oldRoot = m_currentRoot;
    const QPointer<GeneralSettingsViewController> self(this);
    waitForTasks([self, oldRoot, destination] {
        // The file logger is taken off and put back after the switch and before the removal; a log
        // file still held open under the old root could block its deletion, as on Windows.
        ZKLogManager::instance().removeFileLogger();
        ZKLogManager::instance().addFileLogger();
        runInBackground([self, oldRoot, destination] {
            QString error;
            // A failed removal is logged and does not undo the move, since the data is already in
            // use at the destination.
            const bool removed = DataFolderMove::removeOld(oldRoot, &error);
            runOnMainThreadAsync([self, destination, removed, error] {
                if (!self)
                    return;
                // Stays true through the copy, the wait and the removal, so no second move can
                // start before the old folder has been dealt with.
                self->m_moving = false;
                self->m_moveProgress->setVisible(false);
                self->m_folderButton->setActivated(true);
                // Later requests are checked against this path, and the folder chooser starts from
                // it.
                self->m_currentRoot = destination;
                self->showFolder(destination);
                if (!removed)
                    QV_LOG_ERROR("Could not remove old files. Error: %1", error);
                QV_LOG_DEBUG("Change files location succeeded.");
                self->showMessage(QStringLiteral("UcSettingsGeneral_LocationTitle"),
                                  text("UcSettingsGeneral_LocationMessage"), QStringLiteral("UcGeneral_OK"), QString(),
                                  [] {
                                      // The relog waits for the user's OK, so the message can be
                                      // read first.
                                      if (hooks().relog)
                                          hooks().relog();
                                  },
                                  {});
            });
        });
    });
}

// Ends a move that failed in the copy or the switch. The controls return to rest and m_currentRoot
// still names the old folder, so the user can try again. The detailed error goes to the log and
// the message gives a general sentence.
void GeneralSettingsViewController::moveFailed(const QString& error)
{
    QV_LOG_ERROR("Error: %1", error);
    QV_LOG_ERROR("Files location modification has been aborted");
    m_moving = false;
    m_moveProgress->setVisible(false);
    m_folderButton->setActivated(true);
    showMessage(QStringLiteral("UcSettingsGeneral_ChangeTarvonelPathTitle"), text("UcSettingsGeneral_LocationFailed"),
                QStringLiteral("UcGeneral_OK"), QString(), {}, {});
}

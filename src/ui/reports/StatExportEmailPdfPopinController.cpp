/*
 * Runs the popin that exports a campaign's statistics report, either sent by email or saved as a
 * PDF. The two pairs of radio buttons decide which sections are shown, which fields the confirm
 * button depends on and which path the export takes. Confirming locks the popin, uploads the logo
 * if it is not the default one, fills the export dictionary and hands it to the manager; an
 * emailed report is then finished, while a PDF still has to be given a place and copied there.
 * Success, failure and cancellation all pass through one closing step that unlocks the popin and
 * ends its notification. Work that finishes later holds the popin weakly, so its result is dropped
 * when the popin is gone.
 */
#include "StatExportEmailPdfPopinController.h"

#include "ReportLogo.h"

#include "account/Store.h"
#include "core/AtomicFile.h"
#include "core/DateFormatter.h"
#include "core/DateManager.h"
#include "core/Dispatch.h"
#include "core/Functions.h"
#include "core/Log.h"
#include "core/StringEmailAddress.h"
#include "core/Strings.h"
#include "graphics/ImageData.h"
#include "session/AccountContext.h"
#include "session/StoreManager.h"
#include "ui/kit/ChoiceButtonCells.h"
#include "ui/kit/FontManager.h"
#include "ui/kit/ImageView.h"
#include "ui/kit/KitImages.h"
#include "ui/kit/PointingHandCursorButton.h"
#include "ui/kit/StyledLabel.h"
#include "ui/kit/TarvonelTextfield.h"
#include "ui/screen/Navigator.h"
#include "ui/screen/Notification.h"
#include "ui/screen/popins/PopinButtons.h"
#include "ui/widgets/NamedFileDialog.h"

#include <QFile>
#include <QGuiApplication>
#include <QImageReader>
#include <QScreen>

#include <cmath>

namespace {

constexpr int Width = 520;
constexpr int CaptionX = 25;
constexpr int FieldX = 190;
// 520 - 190 - 25 = 305: the field ends as far from the right edge as the captions start from the
// left one.
constexpr int FieldWidth = Width - FieldX - 25;
constexpr int FieldHeight = 28;
constexpr int RowHeight = 40;

const QString DefaultLogoName = QStringLiteral("logoExportStatTarvonel");

QString realOpenPanel(QWidget* parent)
{
    // The image types this platform can read.
    QStringList patterns;
    // Each format name becomes a glob, so jpeg and png give the filter part "(*.jpeg *.png)".
    for (const QByteArray& format : QImageReader::supportedImageFormats())
        patterns << QStringLiteral("*.") + QString::fromLatin1(format);
    return NamedFileDialog::chooseExistingFile(
        parent, QString(),
        QStringLiteral("%1 (%2)").arg(Strings::text(QStringLiteral("UcStatExportEmailPdf_ImageFiles")),
                                      patterns.join(u' ')));
}

// The one place that holds the file chooser used by ActionEditLogo. Being a static local, it is
// created on first use and shared by all popins, so a panel set through setOpenPanel stays in
// force until it is set again.
StatExportEmailPdfPopinController::OpenPanel& openPanel()
{
    static StatExportEmailPdfPopinController::OpenPanel panel = realOpenPanel;
    return panel;
}

// Makes one horizontal band of the popin. Its height is fixed here and read back by updateView to
// size and stack the bands; its position is left to updateView. The Qt parent owns it, as it owns
// the controls placed inside.
QWidget* section(QWidget* parent, int height)
{
    auto* view = new QWidget(parent);
    view->resize(Width, height);
    return view;
}

StyledLabel* caption(QWidget* parent, const QString& key, int style, const QRect& frame)
{
    auto* label = new StyledLabel(parent);
    label->setAttributedStringValue(FontManager::styledText(Strings::text(key), style));
    label->setGeometry(frame);
    return label;
}

// A caption and its field on one row of a section.
TarvonelTextfield* fieldRow(QWidget* parent, const QString& key, int y)
{
    caption(parent, key, 581, QRect(CaptionX, y, FieldX - CaptionX - 10, FieldHeight));
    return new TarvonelTextfield(QRectF(FieldX, y, FieldWidth, FieldHeight), parent);
}

// Builds one button of a pair. Nothing here links it to its partner: the action it triggers must
// call selectRadio to switch the other one off. The action is given as text, so the compiler does
// not notice when the method of that name is renamed.
PointingHandCursorButton* radio(QWidget* parent, const QString& key, const QRect& frame, QObject* target,
                                const char* action)
{
    auto* button = new PointingHandCursorButton(parent);
    button->setCell(std::make_unique<RadioButtonCell>());
    const AttributedString title = FontManager::styledText(Strings::text(key), 2);
    button->setAttributedTitle(title);
    button->setAlternateTitle(title.string());
    button->setImage(KitImages::imageNamed(QStringLiteral("radioChecked")));
    button->setAlternateImage(KitImages::imageNamed(QStringLiteral("radio")));
    button->setButtonType(Button::ButtonType::PushOnPushOff);
    button->setBordered(false);
    button->setGeometry(frame);
    button->setTarget(target, action);
    return button;
}

PointingHandCursorButton* linkButton(QWidget* parent, const QString& key, const QRect& frame, QObject* target,
                                     const char* action)
{
    auto* button = PopinButtons::makeDismissButton(parent);
    button->setAttributedTitle(FontManager::styledText(Strings::text(key), 98));
    button->setGeometry(frame);
    button->setTarget(target, action);
    return button;
}

// The formatter is passed as a pointer to a DateManager method because it can only be called once
// a manager is known to exist. Without a manager the date is written in UTC with the fallback
// pattern, so callers get a usable text in both cases.
QString formatted(const std::shared_ptr<DateManager>& dates, const QDateTime& date,
                  DateManager::Formatter (DateManager::*formatter)() const, const QString& fallbackPattern)
{
    if (dates)
        return DateManager::dateStringFromDate(date, ((*dates).*formatter)());
    return date.toUTC().toString(fallbackPattern);
}

QString userDate(const std::shared_ptr<DateManager>& dates, const QDateTime& date)
{
    // The Z in the fallback pattern is a quoted literal, not a computed zone. It is true only
    // because formatted converts the date to UTC before applying the pattern.
    return formatted(dates, date, &DateManager::formatterExportStatUser, QStringLiteral("yyyyMMdd'T'HHmmss'Z'"));
}

// Whether the address field holds a valid address; shows why it does not.
bool checkAddressField(TarvonelTextfield* field)
{
    // The empty case comes first so that a blank field is reported as mandatory and not as an
    // invalid address. The message is set before the error state in both cases, since the same
    // field can change from one cause to the other between two edits.
    const QString text = field->text();
    if (text.isEmpty()) {
        field->setErrorMessage(Strings::text(QStringLiteral("UcStatExportEmailPdf_Mandatory")));
        field->setIsError(true);
        return false;
    }
    if (!StringEmailAddress::isValidEmailAddress(text)) {
        field->setErrorMessage(Strings::text(QStringLiteral("VmSettingsAccount_InvalidEmail")));
        field->setIsError(true);
        return false;
    }
    field->setIsError(false);
    return true;
}

// Copies the service's PDF to the place chosen, written beside it and put in its place
// at once: an earlier file there is replaced only by a complete copy.
bool copyServiceReportPdf(const QString& sourcePath, const QString& target)
{
    QFile source(sourcePath);
    if (!source.open(QIODevice::ReadOnly)) {
        QV_LOG_ERROR("COULD NOT COPY REPORT STAT = %1", source.errorString());
        return false;
    }
    AtomicFile::Writer copy(target);
    const QByteArray bytes = source.readAll();
    // The order of the three tests matters: the commit is reached only after the file has opened
    // and every byte was accepted. A short write therefore returns before the commit, and the
    // target is not replaced.
    if (!copy.open(QIODevice::WriteOnly) || copy.write(bytes) != bytes.size() || !copy.commit()) {
        QV_LOG_ERROR("COULD NOT COPY REPORT STAT = %1", copy.errorString());
        return false;
    }
    return true;
}

} // namespace

// The panel is kept by ReportExportDialogs, through which chooseWhereToSave asks for the PDF's
// path.
void StatExportEmailPdfPopinController::setSavePanel(SavePanel panel)
{
    ReportExportDialogs::setPdfSavePanel(std::move(panel));
}

void StatExportEmailPdfPopinController::setOpenPanel(OpenPanel panel)
{
    // An empty function restores the platform's dialog, so openPanel never holds something that
    // cannot be called.
    openPanel() = panel ? std::move(panel) : OpenPanel(realOpenPanel);
}

// The opener is kept by ReportExportDialogs and comes into play in saveReportTo, once the copy has
// succeeded.
void StatExportEmailPdfPopinController::setFileOpener(FileOpener opener)
{
    ReportExportDialogs::setFileOpener(std::move(opener));
}

// The context parameter has been moved from by the time the manager is built, so the manager reads
// m_context instead. Members are initialised in the order of their declaration, which means
// m_context must stay declared before m_manager. A null context is accepted and gives the manager
// a null session and a null clock.
StatExportEmailPdfPopinController::StatExportEmailPdfPopinController(std::shared_ptr<const AccountContext> context,
                                                                     Navigator* navigator)
    : PopinContentController(Strings::text(QStringLiteral("UcStatExportEmailPdf_Title")))
    , m_context(std::move(context))
    , m_navigator(navigator)
    , m_manager({m_context ? m_context->apiSession : nullptr, m_context ? m_context->clock : nullptr})
{
}

// Null without a context; formatted then falls back to its UTC pattern.
std::shared_ptr<DateManager> StatExportEmailPdfPopinController::clock() const
{
    return m_context ? m_context->clock : nullptr;
}

// Creates the sections and controls without placing the sections: they all start at the top left
// corner until updateView, called from setUpAfterLoad, stacks them. The height of 400 given at the
// end is likewise provisional.
QWidget* StatExportEmailPdfPopinController::loadView()
{
    m_contentView = new QWidget;
    m_contentView->setObjectName(QStringLiteral("StatExportEmailPdfPopinController"));
    // A plain child widget does not paint its palette's window colour by itself; without this the
    // white set below would not show.
    m_contentView->setAutoFillBackground(true);
    QPalette palette = m_contentView->palette();
    palette.setColor(QPalette::Window, Qt::white);
    m_contentView->setPalette(palette);

    m_selectReportTypeView = section(m_contentView, 70);
    caption(m_selectReportTypeView, QStringLiteral("UcStatExportEmailPdf_ReportType"), 253,
            QRect(CaptionX, 8, 470, 24));
    m_reportEmailButton = radio(m_selectReportTypeView, QStringLiteral("UcStatExportEmailPdf_ByEmail"),
                                QRect(CaptionX, 38, 160, 22), this, "ActionEmailReport");
    m_reportPdfButton = radio(m_selectReportTypeView, QStringLiteral("UcStatExportEmailPdf_AsPdf"),
                              QRect(FieldX, 38, 200, 22), this, "ActionPdfReport");

    // Four rows of 40 plus 12 of margin make 172; the fields start at 6, 46, 86 and 126. Another
    // row needs the section's height raised as well.
    m_personnalizationMessageView = section(m_contentView, 4 * RowHeight + 12);
    m_recipientEmail =
        fieldRow(m_personnalizationMessageView, QStringLiteral("UcStatExportEmailPdf_RecipientEmail"), 6);
    m_fromEmail =
        fieldRow(m_personnalizationMessageView, QStringLiteral("UcStatExportEmailPdf_FromEmail"), 6 + RowHeight);
    m_fromName =
        fieldRow(m_personnalizationMessageView, QStringLiteral("UcStatExportEmailPdf_FromName"), 6 + 2 * RowHeight);
    m_reportObject =
        fieldRow(m_personnalizationMessageView, QStringLiteral("UcStatExportEmailPdf_ReportObject"), 6 + 3 * RowHeight);

    m_personnalizationReportView = section(m_contentView, 44);
    caption(m_personnalizationReportView, QStringLiteral("UcStatExportEmailPdf_Logo"), 581,
            QRect(CaptionX, 10, 220, 24));
    m_yesButton = radio(m_personnalizationReportView, QStringLiteral("UcStatExportEmailPdf_Yes"),
                        QRect(FieldX + 60, 11, 80, 22), this, "ActionYesLogo");
    m_noButton = radio(m_personnalizationReportView, QStringLiteral("UcStatExportEmailPdf_No"),
                       QRect(FieldX + 160, 11, 80, 22), this, "ActionNoLogo");

    m_logoView = section(m_contentView, 124);
    m_logoImageView = new ImageView(m_logoView);
    m_logoImageView->setGeometry(CaptionX, 8, 300, 100);
    m_defaultLogoButton = linkButton(m_logoView, QStringLiteral("UcStatExportEmailPdf_DefaultLogo"),
                                     QRect(345, 30, 150, 28), this, "ActionDefaultLogo");
    m_editLogoButton = linkButton(m_logoView, QStringLiteral("UcStatExportEmailPdf_EditImage"), QRect(345, 66, 150, 28),
                                  this, "ActionEditLogo");

    m_titleView = section(m_contentView, RowHeight + 12);
    m_reportTitle = fieldRow(m_titleView, QStringLiteral("UcStatExportEmailPdf_ReportTitle"), 8);

    m_sendButtonView = section(m_contentView, 64);
    m_okButton = PopinButtons::makeConfirmButton(m_sendButtonView);
    m_okButton->setGeometry(Width - 170, 16, 150, 32);
    m_okButton->setTarget(this, "ActionOk");

    // The initial choices: a PDF, with the logo.
    m_reportPdfButton->setState(true);
    m_yesButton->setState(true);
    m_contentView->resize(Width, 400);
    return m_contentView;
}

// Fills the controls that loadView created, so it must run after it. The layout and the state of
// the confirm button are computed last because they depend on the values set before.
void StatExportEmailPdfPopinController::setUpAfterLoad()
{
    setLogo(KitImages::imageNamed(DefaultLogoName), true);
    const QString mandatory = Strings::text(QStringLiteral("UcStatExportEmailPdf_Mandatory"));
    for (TarvonelTextfield* field : {m_recipientEmail, m_fromEmail, m_fromName, m_reportObject, m_reportTitle}) {
        // QLineEdit emits textEdited for the user's typing only, not for setText. The defaults
        // filled in below therefore raise no error marks, and it is also why updateOkButton has to
        // be called explicitly at the end.
        connect(field, &QLineEdit::textEdited, this, &StatExportEmailPdfPopinController::controlTextDidChange);
        field->setErrorCursorIfShouldWaitForFirstEdition(true);
    }
    // These three can only fail by being empty, so their message is set once. The two address
    // fields have two possible causes and get theirs from checkAddressField each time.
    for (TarvonelTextfield* field : {m_reportObject, m_reportTitle, m_fromName})
        field->setErrorMessage(mandatory);

    // Without a context or a store manager the sender's fields are not filled in, and an export by
    // email stays disabled until they are typed.
    if (const std::shared_ptr<StoreManager> manager = m_context ? m_context->storeManager : nullptr) {
        const Store store = manager->store();
        m_fromEmail->setText(store.username.value_or(QString()));
        const Login& login = store.login;
        m_fromName->setText(
            QStringLiteral("%1 %2").arg(login.firstname.value_or(QString()), login.lastname.value_or(QString())));
    }
    const QString sent =
        formatted(clock(), m_sentDate, &DateManager::formatterExportStat, Functions::dateTimePattern());
    m_reportObject->setText(
        Strings::text(QStringLiteral("UcStatExportEmailPdf_ReportObjectDefault")).replace(QStringLiteral("%@"), sent));
    m_reportTitle->setText(Strings::text(QStringLiteral("UcStatExportEmailPdf_ReportTitleDefault"))
                               .replace(QStringLiteral("%@"), m_campaignName));

    m_editLogoButton->setValueForUndefinedKey(QStringLiteral("keepLeft"), QStringLiteral("autoresizing"));
    // Both logo buttons as wide as the longer title needs.
    const int titles = int(std::ceil(std::max(m_defaultLogoButton->attributedTitle().size().width(),
                                              m_editLogoButton->attributedTitle().size().width())));
    // Each title gets 30 pixels of room, with 150 as the smallest width: a longest title of 140
    // gives 170, one of 100 gives 150.
    for (PointingHandCursorButton* button : {m_defaultLogoButton, m_editLogoButton})
        button->setGeometry(button->x(), button->y(), std::max(150, titles + 30), button->height());
    updateView();
    updateOkButton();
}

// Answers no while the button does not exist yet, which makes PDF the assumed output before
// loadView.
bool StatExportEmailPdfPopinController::isEmailChosen() const
{
    return m_reportEmailButton && m_reportEmailButton->state();
}

bool StatExportEmailPdfPopinController::isLogoChosen() const
{
    return m_yesButton && m_yesButton->state();
}

// Shows the sections that match the two choices, then sizes and stacks them. It must be called
// after each change of a radio button, since hidden sections are also left out of the height.
void StatExportEmailPdfPopinController::updateView()
{
    // The choices are read from the buttons and not from the sections' isVisible, which Qt reports
    // as false for a widget whose window is not shown yet.
    const bool email = isEmailChosen();
    const bool logo = isLogoChosen();
    m_personnalizationMessageView->setVisible(email);
    m_logoView->setVisible(logo);
    m_defaultLogoButton->setVisible(logo);
    // The four permanent sections add up to 70 + 44 + 52 + 64 = 230. The logo adds 124 and the
    // message 172, so the height runs from 230 for a PDF without logo to 526 for an email with
    // one.
    int height = m_selectReportTypeView->height() + m_personnalizationReportView->height() + m_titleView->height() +
                 m_sendButtonView->height();
    if (logo)
        height += m_logoView->height();
    if (email)
        height += m_personnalizationMessageView->height();
    m_contentView->resize(Width, height);

    // Stacked upwards from the bottom: the button bar, the title, the logo, the logo
    // choice, the message, and the choice of output on top.
    int y = height;
    // Moves y up by the section's height before placing it. For a PDF with logo, 354 high, the
    // tops are 290, 238, 114, 70 and finally 0. The last one reaches 0 only if the sections placed
    // are exactly those counted in the height.
    auto place = [&y](QWidget* view) {
        y -= view->height();
        view->move(0, y);
    };
    place(m_sendButtonView);
    place(m_titleView);
    if (logo)
        place(m_logoView);
    place(m_personnalizationReportView);
    if (email)
        place(m_personnalizationMessageView);
    place(m_selectReportTypeView);
    updateAndCenterContainerView();
}

// Sets the confirm button's title, state and width from the current choices. Call it after a
// change of output, of a field or of m_busy, as nothing refreshes the button by itself.
void StatExportEmailPdfPopinController::updateOkButton()
{
    const bool email = isEmailChosen();
    const AttributedString title =
        FontManager::styledText(Strings::text(email ? QStringLiteral("UcStatExportEmailPdf_ExportEmail")
                                                    : QStringLiteral("UcStatExportEmailPdf_ExportPdf")),
                                2408);
    m_okButton->setAttributedTitle(title);
    bool enabled = !m_reportTitle->text().isEmpty();
    // The message fields count only for an email. A wrong address left in the hidden section does
    // not prevent a PDF export.
    if (email) {
        enabled = enabled && StringEmailAddress::isValidEmailAddress(m_recipientEmail->text()) &&
                  StringEmailAddress::isValidEmailAddress(m_fromEmail->text()) && !m_fromName->text().isEmpty() &&
                  !m_reportObject->text().isEmpty();
    }
    // While an export runs the button stays disabled, however valid the fields are.
    m_okButton->setEnabled(enabled && !m_busy);
    const int width = int(std::ceil(title.size().width())) + 20;
    // The right edge stays 20 pixels from the section's edge and the button grows to the left: a
    // title 91.2 wide gives a width of 92 + 20 = 112 and an x of 520 - 20 - 112 = 388.
    m_okButton->setGeometry(m_sendButtonView->width() - 20 - width, m_okButton->y(), width, m_okButton->height());
}

// Rechecks all five fields whichever one was edited, so the error marks always match the texts as
// a whole. The confirm button is then computed from the texts themselves and not from these marks.
void StatExportEmailPdfPopinController::controlTextDidChange()
{
    checkAddressField(m_recipientEmail);
    checkAddressField(m_fromEmail);
    for (TarvonelTextfield* field : {m_fromName, m_reportObject, m_reportTitle})
        field->setIsError(field->text().isEmpty());
    updateOkButton();
}

void StatExportEmailPdfPopinController::enableViewComponents(bool enabled)
{
    // The list's type is spelled out because the controls are of different classes and no common
    // element type could be deduced.
    for (QWidget* control : std::initializer_list<QWidget*>{
             m_okButton, m_reportEmailButton, m_reportPdfButton, m_yesButton, m_noButton, m_defaultLogoButton,
             m_reportTitle, m_recipientEmail, m_fromEmail, m_fromName, m_reportObject, m_editLogoButton})
        control->setEnabled(enabled);
    // The loop has just enabled the confirm button without looking at the fields; this puts back
    // the state they call for and so must come after it.
    if (enabled)
        updateOkButton();
}

// Sets both states outright instead of toggling them, so a click on the button already chosen
// leaves exactly one of the pair on.
void StatExportEmailPdfPopinController::selectRadio(PointingHandCursorButton* on, PointingHandCursorButton* off)
{
    on->setState(true);
    off->setState(false);
}

void StatExportEmailPdfPopinController::ActionEmailReport()
{
    selectRadio(m_reportEmailButton, m_reportPdfButton);
    updateView();
    updateOkButton();
}

void StatExportEmailPdfPopinController::ActionPdfReport()
{
    selectRadio(m_reportPdfButton, m_reportEmailButton);
    updateView();
    updateOkButton();
}

void StatExportEmailPdfPopinController::ActionYesLogo()
{
    selectRadio(m_yesButton, m_noButton);
    m_defaultLogoButton->setVisible(true);
    updateView();
}

// Only hides the logo: m_image and m_isDefaultLogo are kept, so choosing Yes again brings back the
// same picture.
void StatExportEmailPdfPopinController::ActionNoLogo()
{
    selectRadio(m_noButton, m_yesButton);
    m_defaultLogoButton->setVisible(false);
    updateView();
}

void StatExportEmailPdfPopinController::ActionDefaultLogo()
{
    setLogo(KitImages::imageNamed(DefaultLogoName), true);
}

void StatExportEmailPdfPopinController::ActionEditLogo()
{
    // An empty path means that nothing was chosen, and the current logo stays.
    const QString path = openPanel()(view());
    if (!path.isEmpty())
        loadLogo(path);
}

// Changes the picture and its origin together, which must not drift apart: ActionOk uploads
// m_image only when m_isDefaultLogo is false. The image is kept at its own size and is reduced to
// the report's size only on export.
void StatExportEmailPdfPopinController::setLogo(const QImage& image, bool isDefault)
{
    m_image = image;
    m_isDefaultLogo = isDefault;
    m_logoImageView->setImage(image);
}

// Wraps a step so that it can be called from any thread: it is queued to the main thread and run
// only if the popin still exists at that moment. The test is made there and not when the wrapper
// is called, because the popin may close in between. This is what lets steps capture a bare this.
// The popin must be owned by a shared_ptr, otherwise the weak pointer is empty and the step never
// runs.
std::function<void()> StatExportEmailPdfPopinController::guarded(std::function<void()> step)
{
    std::weak_ptr<PopinContentController> weak = weak_from_this();
    return [weak, step = std::move(step)] {
        runOnMainThreadAsync([weak, step] {
            if (weak.lock())
                step();
        });
    };
}

// Decodes the picture on a worker, which QImage allows, and goes back to the main thread to set
// it, as widgets may be touched only there. A file that cannot be read leaves the logo and its
// default mark unchanged.
void StatExportEmailPdfPopinController::loadLogo(const QString& path)
{
    std::weak_ptr<PopinContentController> weak = weak_from_this();
    runInBackground([weak, path] {
        const QImage logo = ReportLogo::loadLogo(path);
        if (logo.isNull()) {
            QV_LOG_WARN("No image read from %1: the logo is unchanged", path);
            return;
        }
        runOnMainThreadAsync([weak, logo] {
            if (const auto popin = std::static_pointer_cast<StatExportEmailPdfPopinController>(weak.lock()))
                popin->setLogo(logo, false);
        });
    });
}

// Writes the popin's choices into m_exportDictionary. Inserting replaces the value of an existing
// key and leaves other entries alone, so a second try after a failure overwrites what the first
// one wrote. The message fields are written for a PDF too, and yes or no and the sizes go in as
// texts.
void StatExportEmailPdfPopinController::completeExportDictionary(const QString& logoAddress)
{
    const bool logo = isLogoChosen();
    QJsonObject& report = m_exportDictionary;
    report.insert(QStringLiteral("email_object"), m_reportObject->text());
    report.insert(QStringLiteral("email_recipient_emailadr"), m_recipientEmail->text());
    report.insert(QStringLiteral("email_sender_email"), m_fromEmail->text());
    report.insert(QStringLiteral("email_sender_name"), m_fromName->text());
    report.insert(QStringLiteral("kind"), isEmailChosen() ? QStringLiteral("EMAIL") : QStringLiteral("PDF"));
    report.insert(QStringLiteral("report_campaign_object"), m_campaignName);
    report.insert(QStringLiteral("report_campaign_sentDate"), userDate(clock(), m_sentDate));
    report.insert(QStringLiteral("report_logo"), logo ? QStringLiteral("True") : QStringLiteral("False"));
    // The address is the one returned by the upload. For the default logo ActionOk passes an empty
    // one, so the report asks for a logo without naming an image.
    report.insert(QStringLiteral("report_logo_data"), logo ? logoAddress : QString());
    QString width = QStringLiteral("0");
    QString height = QStringLiteral("0");
    if (logo) {
        // The logo's size on the main screen, in millimetres.
        const double dpi = ReportLogo::dotsPerInch(QGuiApplication::primaryScreen());
        const QSize size = ReportLogo::reportSize(m_image.size());
        // Pixels divided by dots per inch give inches, and 25.4 turns them into millimetres: 300
        // pixels at 96 dpi make 79.375. Without a logo both sizes stay "0".
        width = ReportLogo::floatText(float(size.width() * 25.4 / dpi));
        height = ReportLogo::floatText(float(size.height() * 25.4 / dpi));
    }
    report.insert(QStringLiteral("report_logo_width"), width);
    report.insert(QStringLiteral("report_logo_height"), height);
    report.insert(QStringLiteral("report_stats_editDate"), userDate(clock(), QDateTime::currentDateTimeUtc()));
    report.insert(QStringLiteral("report_title"), m_reportTitle->text());
}

void StatExportEmailPdfPopinController::ActionOk()
{
    // Guards against a second start while an export is running, which would replace m_notification
    // and leave the first task without an end.
    if (m_busy || !m_okButton->isEnabled())
        return;
    // Set before the controls are disabled, so that a call to updateOkButton during the export
    // cannot enable the button again. endExport is the only place here that clears it.
    m_busy = true;
    // Closing the popin now would leave the task running with nobody to end it.
    setLockButtons(true);
    m_notification =
        std::make_shared<Notification>(Strings::text(QStringLiteral("UcStatExportEmailPdf_ExportInProgress")));
    m_notification->didBegin();
    if (m_navigator)
        m_navigator->addTask(m_notification);
    activateProgressIndicator(true);
    enableViewComponents(false);

    if (!isLogoChosen() || m_isDefaultLogo) {
        completeExportDictionary(QString());
        sendReport();
        return;
    }
    // The report goes out once the service holds its logo, and not at all when the
    // upload failed: it would refer to an image that does not exist.
    const QSize size = ReportLogo::reportSize(m_image.size());
    // Encoded at the same size that completeExportDictionary converts to millimetres, so the image
    // and its announced size agree.
    const QByteArray jpeg = ImageData::JPEGdataWithSize(m_image, size);
    // The callback is built before postImage returns the address, so both share this string: it is
    // filled on return and read when the upload ends. The callback must not run before that
    // return, or it would read an empty address.
    auto address = std::make_shared<QString>();
    std::weak_ptr<PopinContentController> weak = weak_from_this();
    *address = m_manager.postImage(jpeg, [weak, address](bool uploaded) {
        const auto popin = std::static_pointer_cast<StatExportEmailPdfPopinController>(weak.lock());
        if (!popin)
            return;
        if (!uploaded)
            return popin->endWithFailure();
        popin->completeExportDictionary(*address);
        popin->sendReport();
    });
}

// Hands over the dictionary, which must be complete by now. An email ends the export as soon as
// the manager reports success; a PDF goes on to the choice of a place, and the popin stays busy
// meanwhile.
void StatExportEmailPdfPopinController::sendReport()
{
    const bool email = isEmailChosen();
    m_manager.exportDictionary(m_exportDictionary, email, guarded([this, email] {
                                   if (email)
                                       return endWithSuccess();
                                   chooseWhereToSave();
                               }),
                               guarded([this] { endWithFailure(); }));
}

void StatExportEmailPdfPopinController::chooseWhereToSave()
{
    std::weak_ptr<PopinContentController> weak = weak_from_this();
    ReportExportDialogs::choosePdfPath(
        view(), Strings::text(QStringLiteral("UcStatExportEmailPdf_ExportPdfFileName")), [weak](const QString& target) {
            const auto popin = std::static_pointer_cast<StatExportEmailPdfPopinController>(weak.lock());
            if (popin)
                popin->saveReportTo(target);
        });
}

// Receives the chosen path, where an empty one means the user gave up. It is the last step of a
// PDF export and ends it in one of the three ways.
void StatExportEmailPdfPopinController::saveReportTo(const QString& target)
{
    if (target.isEmpty())
        return endCancelled();
    // Copied on a worker: the write and its flush to the disk would hold the window. The
    // popin stays busy, its buttons locked, until the copy is done.
    const QString sourcePath = StatExportEmailPdfManager::reportFilePath();
    std::weak_ptr<PopinContentController> weak = weak_from_this();
    runInBackground([weak, sourcePath, target] {
        const bool copied = copyServiceReportPdf(sourcePath, target);
        // Back on the main thread, since opening the file and ending the export touch the
        // interface. If the popin has gone in the meantime the copy remains in its place but is
        // not opened.
        runOnMainThreadAsync([weak, target, copied] {
            const auto popin = std::static_pointer_cast<StatExportEmailPdfPopinController>(weak.lock());
            if (!popin)
                return;
            if (!copied)
                return popin->endWithFailure();
            ReportExportDialogs::openFile(target);
            popin->endWithSuccess();
        });
    });
}

// endExport comes first because it lifts the lock that ActionOk put on closing. This is the only
// ending that closes the popin; the other two leave it open with its choices, ready for another
// try.
void StatExportEmailPdfPopinController::endWithSuccess()
{
    endExport(1, Strings::text(QStringLiteral("UcStatExportEmailPdf_ExportComplete")), true);
    close();
}

void StatExportEmailPdfPopinController::endWithFailure()
{
    endExport(3, Strings::text(QStringLiteral("UcStatExportEmailPdf_ExportError")), false);
}

void StatExportEmailPdfPopinController::endCancelled()
{
    endExport(2, Strings::text(QStringLiteral("UcStatExportEmailPdf_ExportCancelled")), false);
}

// Undoes what ActionOk set up and ends its notification, so it must run once per export and never
// without one: m_notification is used unchecked. The kind is 1 for success, 2 for cancelled and 3
// for failure.
void StatExportEmailPdfPopinController::endExport(int kind, const QString& message, bool success)
{
    // Cleared before the controls are enabled, because that step calls updateOkButton, which would
    // keep the confirm button disabled while m_busy is still true.
    m_busy = false;
    setLockButtons(false);
    // A failed or cancelled task is named after its ending.
    if (!success)
        m_notification->setName(message);
    enableViewComponents(true);
    activateProgressIndicator(false);
    m_notification->setKind(kind);
    m_notification->didEndSuccessfully(success, message);
}

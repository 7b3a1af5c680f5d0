/*
 * Shows a campaign's name and identifier and runs the support actions on it. The account handed to
 * the constructor supplies the campaigns folder and the callbacks, so the popin itself knows
 * nothing of how statistics are rebuilt. loadView places the widgets roughly and setUpAfterLoad
 * then fits the identifier's row to its texts. Archiving stores its result in m_lastArchivePath,
 * which ActionShowArchive later reads, so the path being empty means that there is nothing to
 * show.
 */
#include "SupportPopinController.h"

#include "core/Log.h"
#include "core/Strings.h"
#include "core/UUIDShort.h"
#include "core/ZipArchive.h"
#include "ui/kit/FontManager.h"
#include "ui/kit/PointingHandCursorButton.h"

#include <QClipboard>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QUrl>

#include <cmath>

namespace {

// Rounded up, so that a text measured at 60.3 gets 61 pixels and is not clipped.
int drawnWidth(const QString& text, int style)
{
    return int(std::ceil(FontManager::styledText(text, style).size().width()));
}

QLabel* styledLabel(QWidget* parent, const QString& text, int style)
{
    auto* label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    // An empty text has no first character to read a font from, so a space stands in for it; the
    // label itself stays empty.
    const AttributedString styled = FontManager::styledText(text.isEmpty() ? QStringLiteral(" ") : text, style);
    if (const std::optional<QFont> font = styled.attributesAt(0).font)
        label->setFont(*font);
    return label;
}

PointingHandCursorButton* actionButton(QWidget* parent, const QString& key, QObject* target, const char* action)
{
    auto* button = new PointingHandCursorButton(parent);
    button->setAttributedTitle(FontManager::styledText(Strings::text(key), 2293));
    button->setTarget(target, action);
    return button;
}

} // namespace

// Null names and identifiers are turned into empty, non-null texts here, once for all later uses.
SupportPopinController::SupportPopinController(const QString& campaignName, const QString& campaignId, Account account)
    : PopinContentController(Strings::text(QStringLiteral("UcModalSupport_Title")))
    , m_campaignName(campaignName.isNull() ? QStringLiteral("") : campaignName)
    , m_campaignId(campaignId.isNull() ? QStringLiteral("") : campaignId)
    , m_account(std::move(account))
{
}

std::shared_ptr<SupportPopinController> SupportPopinController::displayWithCampaignName(const QString& campaignName,
                                                                                        const QString& campaignId,
                                                                                        Account account)
{
    auto popin = create<SupportPopinController>(campaignName, campaignId, std::move(account));
    PopinContentSupport::display(popin);
    return popin;
}

bool SupportPopinController::isShortIdentifier(const QString& text)
{
    // Both tests are needed: the length alone would let separators and dots through, and the
    // alphabet alone would accept a text of another length.
    return text.size() == 22 && UUIDShort::isInAlphabet(text);
}

QWidget* SupportPopinController::loadView()
{
    auto* view = new QWidget;
    view->resize(460, 216);
    m_campaignNameTextField = styledLabel(view, m_campaignName, 250);
    m_campaignNameTextField->setGeometry(20, 14, 420, 22);
    m_caption = styledLabel(view, Strings::text(QStringLiteral("UcModalSupport_CampaignId")), 2);
    m_caption->setGeometry(20, 50, 80, 22);
    m_campaignIDTextField = styledLabel(view, m_campaignId, 253);
    m_campaignIDTextField->setGeometry(100, 50, 200, 22);
    m_copyButton = actionButton(view, QStringLiteral("UcModalSupport_Copy"), this, "ActionCopy");
    m_copyButton->setFrame(QRectF(320, 50, 100, 22));
    m_statButton = actionButton(view, QStringLiteral("UcModalSupport_RebuildStat"), this, "ActionRebuildStat");
    m_statButton->setFrame(QRectF(20, 90, 200, 26));
    m_zipButton = actionButton(view, QStringLiteral("UcModalSupport_Zip"), this, "ActionZipCampaign");
    m_zipButton->setFrame(QRectF(240, 90, 200, 26));
    m_archiveTextField = new QLabel(view);
    m_archiveTextField->setObjectName(QStringLiteral("supportArchiveText"));
    m_archiveTextField->setTextFormat(Qt::PlainText);
    m_archiveTextField->setWordWrap(true);
    m_archiveTextField->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_archiveTextField->setGeometry(20, 124, 420, 36);
    m_showArchiveButton = actionButton(view, QStringLiteral("UcModalSupport_ShowArchive"), this, "ActionShowArchive");
    m_showArchiveButton->setObjectName(QStringLiteral("supportShowArchive"));
    m_showArchiveButton->setFrame(QRectF(20, 176, 200, 26));
    // Hidden until ActionZipCampaign has made an archive to show.
    m_showArchiveButton->hide();
    auto* closeButton = actionButton(view, QStringLiteral("UcModalSupport_Close"), this, "ActionClose");
    closeButton->setFrame(QRectF(340, 176, 100, 26));
    return view;
}

void SupportPopinController::setUpAfterLoad()
{
    // Lays the row out from left to right, each item starting where the previous one ends. With a
    // caption drawn 61 wide and an identifier drawn 150 wide, the caption takes 20 to 101, the
    // identifier 101 to 271, and the copy button the remaining 460 - 271 - 20 = 169 pixels. The
    // styles 2 and 253 must match those used in loadView, or the measured widths would not fit the
    // drawn texts.
    const QRect caption = m_caption->geometry();
    m_caption->resize(drawnWidth(m_caption->text(), 2) + 20, caption.height());
    const int idX = m_caption->x() + m_caption->width();
    m_campaignIDTextField->setGeometry(idX, m_campaignIDTextField->y(), drawnWidth(m_campaignId, 253) + 20,
                                       m_campaignIDTextField->height());
    const int copyX = m_campaignIDTextField->x() + m_campaignIDTextField->width();
    m_copyButton->setFrame(QRectF(copyX, m_copyButton->y(), view()->width() - copyX - 20, m_copyButton->height()));
}

void SupportPopinController::ActionCopy()
{
    QGuiApplication::clipboard()->setText(m_campaignId);
}

void SupportPopinController::ActionRebuildStat()
{
    // The callback is reached only with a well-formed identifier; anything else is logged and
    // dropped.
    if (!isShortIdentifier(m_campaignId)) {
        QV_LOG_WARN("Statistics not rebuilt: \"%1\" is not a campaign identifier", m_campaignId);
        return;
    }
    if (m_account.rebuildStatistics)
        m_account.rebuildStatistics(m_campaignId);
    else
        QV_LOG_INFO("Rebuilding statistics is not available");
}

void SupportPopinController::ActionZipCampaign()
{
    QString error;
    // Overwritten at each attempt, so a failure also forgets the archive of an earlier success.
    // Without a campaigns folder nothing is tried and the error is still empty, which the next
    // test turns into the "no folder" message.
    m_lastArchivePath = m_account.campaignsFolder.isEmpty()
                            ? QString()
                            : zipCampaignWithID(m_account.campaignsFolder, m_campaignId, &error);
    if (m_lastArchivePath.isEmpty() && error.isEmpty())
        error = Strings::text(QStringLiteral("UcModalSupport_ArchiveNoFolder"));
    if (m_lastArchivePath.isEmpty())
        QV_LOG_ERROR("Campaign archive not made: %1", error);
    // The action can run without a view: the result is then kept in m_lastArchivePath and the log,
    // and the widgets, still null, are not touched.
    if (!isViewLoaded())
        return;
    if (m_lastArchivePath.isEmpty()) {
        m_archiveTextField->setText(
            Strings::text(QStringLiteral("UcModalSupport_ArchiveFailed")).replace(QStringLiteral("%@"), error));
        // Removes the path that an earlier success may have left in the tool tip.
        m_archiveTextField->setToolTip(QString());
    } else {
        // The file's name, then its folder on a line of its own, shortened in its middle
        // when it is longer than the line.
        const QFileInfo archive(m_lastArchivePath);
        const QString folder = m_archiveTextField->fontMetrics().elidedText(
            QDir::toNativeSeparators(archive.absolutePath()), Qt::ElideMiddle, m_archiveTextField->width());
        m_archiveTextField->setText(
            Strings::text(QStringLiteral("UcModalSupport_Archived")).replace(QStringLiteral("%@"), archive.fileName()) +
            QLatin1Char('\n') + folder);
        // The tool tip gives the whole path, since the folder shown in the label may have been
        // shortened.
        m_archiveTextField->setToolTip(QDir::toNativeSeparators(m_lastArchivePath));
    }
    m_showArchiveButton->setVisible(!m_lastArchivePath.isEmpty());
}

void SupportPopinController::ActionShowArchive()
{
    if (m_lastArchivePath.isEmpty())
        return;
    // The folder is opened, not the archive itself. The account's own callback takes precedence,
    // and the desktop's opener is used only without one.
    const QString folder = QFileInfo(m_lastArchivePath).absolutePath();
    if (m_account.showFolder)
        m_account.showFolder(folder);
    else if (!QDesktopServices::openUrl(QUrl::fromLocalFile(folder)))
        QV_LOG_WARN("The folder %1 could not be shown", folder);
}

void SupportPopinController::ActionClose()
{
    close();
}

QString SupportPopinController::zipCampaignWithID(const QString& campaignsFolder, const QString& campaignId,
                                                  QString* error)
{
    // Stores the message if the caller asked for one and gives the empty path that means failure,
    // so each check below can end in a single return.
    auto fail = [error](const QString& message) {
        if (error)
            *error = message;
        return QString();
    };
    // Checked before it becomes part of any path.
    if (!isShortIdentifier(campaignId))
        return fail(Strings::text(QStringLiteral("UcModalSupport_ArchiveNotCampaign"))
                        .replace(QStringLiteral("%@"), campaignId));
    const QDir campaigns(campaignsFolder);
    const QString source = campaigns.filePath(campaignId);
    // Fails for a missing folder and also for a plain file of that name.
    if (!QFileInfo(source).isDir())
        return fail(Strings::text(QStringLiteral("UcModalSupport_ArchiveNoFolder")));
    // The archive lies beside the folder and not within it, so it does not become part of what is
    // being archived.
    const QString target = campaigns.filePath(campaignId + QStringLiteral(".zip"));
    Error written;
    if (!ZipArchive::writeFolder(source, target, &written))
        return fail(Strings::text(QStringLiteral("UcModalSupport_ArchiveNotWritten"))
                        .replace(QStringLiteral("%@"), written.description()));
    return target;
}

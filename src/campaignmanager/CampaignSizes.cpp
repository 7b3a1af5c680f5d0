// Sizes of the messages of a send and the credits one message costs.
#include "CampaignManager.h"

#include "campaigns/CampaignContentEntities.h"
#include "campaigns/CampaignRepository.h"
#include "campaigns/CampaignSendEntities.h"
#include "core/Dispatch.h"
#include "core/DispatchQueue.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QStringDecoder>

#include <cmath>
#include <mutex>

namespace {

// UTF-16 lengths of content files by version (path, size and modification time), so
// that repeated size queries of an unchanged message do not read it again.
class ContentLengthCache
{
public:
    // Returns 0 for an empty path, a path that is not a file, a file that cannot be opened and
    // content that is not valid UTF-8. The mutex is held for the lookup and for the insert but not
    // while reading, so two threads may read the same file at once and store the same key twice,
    // which is harmless.
    quint64 length(const QString& path)
    {
        const QFileInfo info(path);
        if (path.isEmpty() || !info.isFile())
            return 0;
        // A rewritten file gets a new key through its size or time, so an old length is not found
        // for it.
        const QString key =
            QStringLiteral("%1|%2|%3").arg(path).arg(info.size()).arg(info.lastModified().toMSecsSinceEpoch());
        {
            std::lock_guard lock(m_mutex);
            const auto found = m_lengths.constFind(key);
            if (found != m_lengths.constEnd())
                return found.value();
        }
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return 0;
        // Stateless makes a sequence cut off at the end of the file an error as well, instead of
        // being kept for a next call.
        QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
        const QString text = utf8(file.readAll());
        // Counts UTF-16 units, not bytes: "é" is two bytes in the file but counts 1, and a
        // character outside the basic plane counts 2. The 0 of invalid text is cached too.
        const quint64 length = utf8.hasError() ? 0 : quint64(text.size());
        std::lock_guard lock(m_mutex);
        // Keys of older file versions are not removed one by one, so the whole table is emptied
        // once it holds more than 256.
        if (m_lengths.size() > 256)
            m_lengths.clear();
        m_lengths.insert(key, length);
        return length;
    }

private:
    std::mutex m_mutex;
    QHash<QString, quint64> m_lengths;
};

// One cache serves all campaigns, whichever thread asks first; the language makes the first
// initialisation thread-safe.
ContentLengthCache& lengths()
{
    static ContentLengthCache cache;
    return cache;
}

quint64 fileSize(const QString& path)
{
    const QFileInfo info(path);
    return !path.isEmpty() && info.isFile() ? quint64(info.size()) : 0;
}

// A setting's value as the header line writes it; a missing one as "(null)".
QString orNull(const CampaignSendSettingEntity& setting, const char* column)
{
    const QVariant value = setting.value(QLatin1String(column));
    return !value.isValid() || value.isNull() ? QStringLiteral("(null)") : value.toString();
}

} // namespace

// Each threshold belongs to the lower step: 200000 costs 1 credit and 200001 costs 2. Size 0 still
// costs 1.
quint64 CampaignManager::creditsForContentSize(quint64 size)
{
    const quint64 thresholds[] = {200000, 399360, 599040};
    for (quint64 i = 0; i < 3; ++i) {
        if (size <= thresholds[i])
            return i + 1;
    }
    // Only sizes above the last threshold get here, so the unsigned subtraction cannot wrap. Each
    // started block of 200704 adds a credit: 599041 costs 4, 799744 still 4, and 799745 costs 5.
    return 3 + quint64(std::ceil(double(size - thresholds[2]) / 200704.0));
}

// Builds the header text only to measure it, in UTF-16 units. A missing value counts as the six
// characters of "(null)".
quint64 CampaignManager::sizeOfHeadersForSendSetting(const CampaignSendSettingEntity& s)
{
    // All values go into one arg() call, so a "%2" typed in a name or subject is not taken for a
    // placeholder.
    QString headers = QStringLiteral("From: \"%1\" <%2>\nSubject: %3\n")
                          .arg(orNull(s, "AliasFrom"), orNull(s, "EmailFrom"), orNull(s, "Subject"));
    // The fields are bits: 2 adds the Cc line, 8 the Organization line, and a value of 10 adds
    // both.
    if (s.AdvancedFieldsUsed() & 2)
        headers += QStringLiteral("Cc: \"%1\" <%2>\n").arg(orNull(s, "AliasCC"), orNull(s, "EmailCC"));
    if (s.AdvancedFieldsUsed() & 8)
        headers += QStringLiteral("Organization: %1\n").arg(orNull(s, "Company"));
    headers += QStringLiteral("Reply-To: \"%1\" <%2>\n").arg(orNull(s, "AliasReplyTo"), orNull(s, "EmailReplyTo"));
    headers += QStringLiteral("To: \"%1\" <%2>\n").arg(orNull(s, "AliasTo"), orNull(s, "EmailTo"));
    return quint64(headers.size());
}

// Kind 0 is the text file, whatever the editor. Kind 1 is the HTML, whose file depends on the
// editor: 0 reads the wizard's, 1 and 2 the standard one. Other combinations count as 0.
quint64 CampaignManager::sizeOfContentWithKind(qint64 kind, qint64 editorUsed, const CampaignSendEntity& send) const
{
    if (kind == 0)
        return lengths().length(textFileForSend(send));
    if (kind == 1 && editorUsed == 0)
        return lengths().length(htmlWizardFilePath(send));
    if (kind == 1 && (editorUsed == 1 || editorUsed == 2))
        return lengths().length(htmlStandardFilePath(send));
    return 0;
}

// Sums file sizes in bytes; an object whose file is missing adds 0 and does not fail the sum.
quint64 CampaignManager::sizeOfObjects(const CampaignSendEntity& send, qint64 editorUsed, quint64 storageType) const
{
    if (!m_repository)
        return 0;
    quint64 total = 0;
    for (const auto& object : m_repository->objectsWhereSendID(send.ID().toString(), storageType))
        total += fileSize(pathOfObject(*object, editorUsed, send));
    return total;
}

quint64 CampaignManager::sizeOfObjectsForSend(const CampaignSendEntity& send, qint64 editorUsed) const
{
    return sizeOfObjects(send, editorUsed, 1);
}

// Kept apart from sizeOfSend(), which adds only the objects of storage type 1.
quint64 CampaignManager::sizeOfCloudStorageForSend(const CampaignSendEntity& send, qint64 editorUsed) const
{
    return sizeOfObjects(send, editorUsed, 0);
}

quint64 CampaignManager::sizeOfAttachmentsForSend(const CampaignSendEntity& send) const
{
    if (!m_repository)
        return 0;
    quint64 total = 0;
    for (const auto& attachment : m_repository->attachmentsWhereSendID(send.ID().toString()))
        total += fileSize(pathOfAttachment(*attachment, send));
    return total;
}

// Adds headers, contents, objects and attachments. Content kind 0 is text alone, 1 is HTML with
// its objects, 2 is both; another kind leaves only headers and attachments.
quint64 CampaignManager::sizeOfSend(const CampaignSendEntity& send, qint64 editorUsed,
                                    const CampaignSendSettingEntity& setting) const
{
    quint64 size = sizeOfHeadersForSendSetting(setting);
    switch (setting.TextualContentKind()) {
    case 2:
        size += sizeOfContentWithKind(0, editorUsed, send);
        // Kind 2 has added its text and goes on to add the HTML and objects of kind 1.
        [[fallthrough]];
    case 1:
        size += sizeOfContentWithKind(1, editorUsed, send) + sizeOfObjectsForSend(send, editorUsed);
        break;
    case 0:
        size += sizeOfContentWithKind(0, editorUsed, send);
        break;
    default:
        break;
    }
    return size + sizeOfAttachmentsForSend(send);
}

// Gives 0 unless both the send and its setting exist. Without HTML content the editor counts as 0,
// the wizard.
quint64 CampaignManager::sizeOfSendA() const
{
    if (!m_sendA || !m_sendConfigurationA)
        return 0;
    return sizeOfSend(*m_sendA, m_sendAhtmlContent ? m_sendAhtmlContent->EditorUsed().value_or(0) : 0,
                      *m_sendConfigurationA);
}

quint64 CampaignManager::sizeOfSendB() const
{
    if (!m_sendB || !m_sendConfigurationB)
        return 0;
    return sizeOfSend(*m_sendB, m_sendBhtmlContent ? m_sendBhtmlContent->EditorUsed().value_or(0) : 0,
                      *m_sendConfigurationB);
}

namespace {

// What one send's size is read from, copied on the main thread.
struct SendOfSize
{
    std::shared_ptr<const CampaignSendEntity> send;
    std::shared_ptr<const CampaignSendSettingEntity> setting;
    qint64 editorUsed = 0;
};

// Copies the entities, so that later edits on the main thread do not change what the queue is
// reading. The result is empty if either is missing, so a set `send` means that `setting` is set
// too.
SendOfSize sendOfSize(const std::shared_ptr<CampaignSendEntity>& send,
                      const std::shared_ptr<CampaignSendSettingEntity>& setting,
                      const std::shared_ptr<CampaignContentEntity>& html)
{
    if (!send || !setting)
        return {};
    return {std::make_shared<const CampaignSendEntity>(*send),
            std::make_shared<const CampaignSendSettingEntity>(*setting), html ? html->EditorUsed().value_or(0) : 0};
}

} // namespace

// Call it on the main thread, where the copies are made. The files are read on the builder queue
// and `done`, which may be empty, gets the sizes back on the main thread.
void CampaignManager::readSendSizes(std::function<void(SendSizes)> done)
{
    SendOfSize a = sendOfSize(m_sendA, m_sendConfigurationA, m_sendAhtmlContent);
    SendOfSize b = sendOfSize(m_sendB, m_sendConfigurationB, m_sendBhtmlContent);
    // The lambda is mutable so that `self` and `done` can be moved out of it; from const captures
    // they would be copied, leaving a reference to the campaign on the queue.
    builderRowQueue().async(
        [self = shared_from_this(), a = std::move(a), b = std::move(b), done = std::move(done)]() mutable {
            SendSizes sizes;
            if (a.send)
                sizes.sizeA = self->sizeOfSend(*a.send, a.editorUsed, *a.setting);
            if (b.send)
                sizes.sizeB = self->sizeOfSend(*b.send, b.editorUsed, *b.setting);
            // The campaign is let go of on the main thread, never on its own queue.
            runOnMainThreadAsync([self = std::move(self), sizes, done = std::move(done)] {
                if (done)
                    done(sizes);
            });
        });
}

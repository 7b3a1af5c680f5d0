/*
 * Keeps one login's invoice record in memory and mirrors it to a Base64 file. The constructor
 * loads the file or starts an empty record and saves it; storeYear then replaces one year in
 * memory and saves again. The mutex guards only the record in memory: save() takes a copy through
 * invoices() and does its disk work without the lock.
 */
#include "InvoicesManager.h"

#include "InvoiceRecords.h"

#include "core/AtomicFile.h"
#include "core/JsonText.h"
#include "core/LaterDiskFlush.h"
#include "core/Log.h"
#include "core/SettingsManager.h"

#include <QFile>
#include <QJsonDocument>

namespace {

const QString UidKey = QStringLiteral("id");
const QString AccountIdKey = QStringLiteral("AccountId");
const QString AllInvoicesKey = QStringLiteral("AllInvoices");

} // namespace

// Absent members leave their key out, so reading the object back leaves them absent again.
QJsonObject Invoices::toJsonObject() const
{
    QJsonObject object;
    if (uid)
        object.insert(UidKey, *uid);
    if (accountId)
        object.insert(AccountIdKey, *accountId);
    if (allInvoices)
        object.insert(AllInvoicesKey, *allInvoices);
    return object;
}

// A key of the wrong type counts as absent and does not fail the record.
Invoices Invoices::fromJsonObject(const QJsonObject& object)
{
    Invoices invoices;
    if (object.value(UidKey).isString())
        invoices.uid = object.value(UidKey).toString();
    if (object.value(AccountIdKey).isString())
        invoices.accountId = object.value(AccountIdKey).toString();
    if (object.value(AllInvoicesKey).isArray())
        invoices.allInvoices = object.value(AllInvoicesKey).toArray();
    return invoices;
}

InvoicesManager::InvoicesManager(const QString& accountId, const QString& loginId)
{
    m_invoices = loadWithLoginId(loginId);
    // The account id given here is used only for a new record; a loaded one keeps the ids from its
    // file.
    if (!m_invoices)
        m_invoices = Invoices{loginId, accountId, QJsonArray()};
    save();
}

QString InvoicesManager::filePathForLoginId(const QString& loginId)
{
    // The login is checked before it is put into the path, so it cannot add a folder level.
    const bool plainName = InvoiceRecords::isSafeFileNameComponent(loginId);
    const QString pattern = SettingsManager::invoicesFilePath();
    return plainName && !pattern.isEmpty() ? pattern.arg(loginId) : QString();
}

std::optional<Invoices> InvoicesManager::loadWithLoginId(const QString& loginId)
{
    QFile file(filePathForLoginId(loginId));
    if (file.fileName().isEmpty() || !file.open(QIODevice::ReadOnly))
        return std::nullopt;
    // Decoding aborts on any character outside the alphabet, including a line break, so
    // surrounding blanks are trimmed first.
    const QByteArray::FromBase64Result decoded =
        QByteArray::fromBase64Encoding(file.readAll().trimmed(), QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        return std::nullopt;
    const QJsonDocument document = JsonText::read(*decoded);
    if (!document.isObject())
        return std::nullopt;
    return Invoices::fromJsonObject(document.object());
}

std::optional<Invoices> InvoicesManager::invoices() const
{
    // Returns a copy made under the lock, so the caller can read it while another thread replaces
    // the record.
    std::lock_guard lock(m_mutex);
    return m_invoices;
}

void InvoicesManager::setInvoices(const std::optional<Invoices>& invoices)
{
    std::lock_guard lock(m_mutex);
    m_invoices = invoices;
}

bool InvoicesManager::save() const
{
    const std::optional<Invoices> record = invoices();
    if (!record)
        return false;
    // The path comes from the record's own uid. A record without one gives an empty path, which
    // ends in the logged failure below.
    const QString path = filePathForLoginId(record->uid.value_or(QString()));
    QString reason;
    const QByteArray text = QJsonDocument(record->toJsonObject()).toJson(QJsonDocument::Compact).toBase64();
    // The window's thread (a year the service answered) never waits on the disk: the file
    // is written and renamed into place at once, so a failed write is still told, and
    // flushed on the flushing thread.
    const bool flushLater = laterdiskflush::defersOnThisThread();
    if (path.isEmpty() ||
        !AtomicFile::write(path, text, &reason, flushLater ? AtomicFile::Sync::None : AtomicFile::Sync::ToDisk)) {
        QV_LOG_ERROR("Unable to save invoices to : %1 %2", path, reason);
        return false;
    }
    // The flush is requested only once the write has succeeded.
    if (flushLater)
        laterdiskflush::request(path);
    return true;
}

bool InvoicesManager::storeYear(const QString& accountId, int year, const QList<InvoiceItem>& items)
{
    {
        // This lock has its own block because save() locks the same non-recursive mutex through
        // invoices(); still holding it there would deadlock.
        std::lock_guard lock(m_mutex);
        if (!m_invoices)
            return false;
        m_invoices = InvoiceRecords::withYear(*m_invoices, accountId, year, items);
    }
    // If the write fails, the new year stays in memory and the caller gets false.
    return save();
}

#include "CSVImport.h"

#include "ImportNotice.h"
#include "TextFileCheck.h"
#include "core/FailureReason.h"
#include "core/Log.h"
#include "core/Strings.h"
#include "lists/AddressCell.h"
#include "lists/CsvAddressColumn.h"
#include "lists/CsvRecordFile.h"
#include "lists/CsvText.h"
#include "lists/ImportResultText.h"

#include <QElapsedTimer>
#include <QSet>

namespace csvimport {

bool isHeaderWord(const QString& field)
{
    static const QSet<QString> words = [] {
        const QString list = QStringLiteral("phone|number|date|heure|mail|e-mail|email|nom|prenom|pr\u00e9nom|ville|cp|"
                                            "codepost|cpost|adresse|pays|tel|telephone|fax|numero|name|firstname|"
                                            "surname|lastname|address|city|zip|country|date|time|url|uri|ip");
        const QStringList split = list.split(u'|');
        return QSet<QString>(split.begin(), split.end());
    }();
    return words.contains(csvtext::headerWord(field));
}

bool isSourceOfAddresses(const QList<QStringList>& records)
{
    bool several = false;
    for (const QStringList& fields : records) {
        qsizetype addresses = 0;
        for (const QString& field : fields) {
            if (field.trimmed().isEmpty())
                continue;
            const qsizetype found = addresscell::addressesOf(field).size();
            if (found == 0)
                return false;
            addresses += found;
        }
        several = several || addresses > 1;
    }
    return several;
}

} // namespace csvimport

namespace {

QString emailCaption()
{
    return Strings::text(QStringLiteral("UcCampImportMapping_Email"));
}

QString newColumnCaption(qsizetype number)
{
    return Strings::text(QStringLiteral("UcCampImportMapping_NewColumn")) + QString::number(number);
}

} // namespace

void CSVImport::setSourceFile(const QString& path)
{
    m_sourceFile = path;
    m_pasteContent.clear();
}

void CSVImport::setPasteContent(const QString& text)
{
    m_pasteContent = text;
    m_sourceFile.clear();
}

bool CSVImport::forEachRecord(const std::function<bool(const QStringList&)>& onRecord)
{
    const auto file = isCsvImport() ? std::make_unique<csvtext::RecordFile>(m_sourceFile, m_separator)
                                    : csvtext::RecordFile::fromText(m_pasteContent, m_separator);
    return file->run([&](const QStringList& fields, qint64) { return onRecord(fields); },
                     [](qint64, csvtext::Refusal) {});
}

void CSVImport::configSeparator()
{
    // A source without a line leaves the separator as it was.
    if (!getHeader())
        return;
    const auto file = isCsvImport() ? std::make_unique<csvtext::RecordFile>(m_sourceFile, QChar())
                                    : csvtext::RecordFile::fromText(m_pasteContent, QChar());
    m_separator = file->firstLineSeparator();
}

bool CSVImport::checkSource(Error* error)
{
    m_judged = addressrows::Counts();
    if (isNotText(error))
        return false;
    // The first record is enough to know there is one: the judgement reads the rest.
    qint64 records = 0;
    bool read = forEachRecord([&](const QStringList&) {
        ++records;
        return false;
    });
    if (read && records > 0) {
        // A source of which no line could be taken must not replace what a list holds.
        configColumnName();
        QList<QVariantMap> fields;
        const addressrows::FileLayout layout = newFieldsLayout(fields);
        read = isCsvImport() ? addressrows::judgeFile(m_sourceFile, layout, &m_judged)
                             : addressrows::judgeText(m_pasteContent, layout, &m_judged);
        if (read && m_judged.written > 0)
            return true;
    }
    if (error)
        *error = FailureReason::error(QStringLiteral("CSVImport"), read ? 2 : 1,
                                      !read          ? QStringLiteral("FailureReason_SourceUnreadable")
                                      : records == 0 ? QStringLiteral("FailureReason_SourceEmpty")
                                                     : QStringLiteral("FailureReason_SourceNoContact"));
    return false;
}

std::optional<QStringList> CSVImport::getHeader()
{
    std::optional<QStringList> header;
    forEachRecord([&](const QStringList& fields) {
        header = fields;
        return false;
    });
    return header;
}

void CSVImport::configColumnName()
{
    configSeparator();
    m_columnName.clear();
    m_isHeader = false;
    m_indexColumnEmail = -1;
    m_nameColumn = -1;
    m_nameField = -1;
    m_everyAddress = false;
    const std::optional<QStringList> header = getHeader();
    if (!header)
        return;
    for (const QString& field : *header)
        m_isHeader = m_isHeader || csvimport::isHeaderWord(field);

    // The address column is voted on the first records; the columns are those of the
    // widest record of the whole source, so that no value is left without a column.
    csvtext::AddressColumnVote vote;
    int record = 0;
    qsizetype widest = 0;
    QList<QStringList> sample;
    forEachRecord([&](const QStringList& fields) {
        if (record < csvtext::AddressColumnVote::kSampleRecords && (record > 0 || !m_isHeader)) {
            vote.add(fields);
            sample.append(fields);
        }
        ++record;
        widest = std::max(widest, fields.size());
        return true;
    });
    m_indexColumnEmail = std::max(0, vote.best());
    if (!m_isHeader && csvimport::isSourceOfAddresses(sample)) {
        m_everyAddress = true;
        m_indexColumnEmail = 0;
        m_columnName = QStringList{emailCaption()};
        const bool named = std::any_of(sample.cbegin(), sample.cend(), [](const QStringList& fields) {
            return std::any_of(fields.cbegin(), fields.cend(), [](const QString& field) {
                const QList<addresscell::Named> addresses = addresscell::addressesOf(field);
                return std::any_of(addresses.cbegin(), addresses.cend(),
                                   [](const addresscell::Named& one) { return !one.name.isEmpty(); });
            });
        });
        if (named) {
            m_nameColumn = 1;
            m_columnName.append(Strings::text(QStringLiteral("UcCampImportMapping_NameOfAddress")));
        }
        return;
    }

    if (m_isHeader)
        m_columnName = *header;
    else
        m_columnName.resize(header->size());
    // Data wider than the header keeps its columns (the address one among them).
    while (m_columnName.size() < std::max<qsizetype>({widest, vote.columns(), m_indexColumnEmail + 1}))
        m_columnName.append(QString());
    m_columnName[m_indexColumnEmail] = emailCaption();
    qsizetype counter = 0;
    for (qsizetype c = 0; c < m_columnName.size(); ++c) {
        if (c != m_indexColumnEmail && (!m_isHeader || c >= header->size()))
            m_columnName[c] = newColumnCaption(counter++);
    }
    // Addresses written "Name <address>" give their names a column of their own, after
    // the source's.
    const bool named = std::any_of(sample.cbegin(), sample.cend(), [this](const QStringList& fields) {
        return !addresscell::addressOf(fields.value(m_indexColumnEmail)).name.isEmpty();
    });
    if (named) {
        // A header's column of names takes them where it is empty; without one they get
        // a column of their own.
        for (qsizetype c = 0; m_isHeader && c < header->size() && m_nameField < 0; ++c) {
            const QString word = csvtext::headerWord(header->at(c));
            if (c != m_indexColumnEmail && (word == u"name" || word == u"nom"))
                m_nameField = int(c);
        }
        if (m_nameField < 0) {
            m_nameColumn = int(m_columnName.size());
            m_columnName.append(Strings::text(QStringLiteral("UcCampImportMapping_NameOfAddress")));
        }
    }
}

bool CSVImport::write(ImportTarget& target, addressrows::FileLayout& layout, ImportNotice& notice,
                      addressrows::Counts* counts, Error* error)
{
    const qint64 stored = target.storedRows(error);
    if (stored < 0) {
        notice.end(false);
        return false;
    }
    setReading(layout);
    const addressrows::RowWriter rowWriter = importsupport::rowWriterOf(target);
    // The progress counts the records of the source, the header aside, out of its lines
    // that are not blank: the contacts it may give.
    const qint64 header = m_isHeader ? 1 : 0;
    const qint64 total = (isCsvImport() ? csvtext::RecordFile::nonBlankLinesOfFile(m_sourceFile)
                                        : csvtext::RecordFile::nonBlankLines(m_pasteContent)) -
                         header;
    const auto progress = [&](qint64 records) {
        notice.progress(records - header, total);
        return true;
    };
    addressrows::Counts done;
    const bool ok = isCsvImport()
                        ? addressrows::importFile(m_sourceFile, layout, stored, rowWriter, &done, error, progress)
                        : addressrows::importText(m_pasteContent, layout, stored, rowWriter, &done, error, progress);
    if (counts)
        *counts = done;
    if (!ok) {
        notice.end(false);
        return false;
    }
    notice.end(done);
    // Lines were read and none could be taken: nothing was imported, which is no success.
    if (done.written == 0 && done.refused > 0) {
        if (error)
            *error = importsupport::importError(3, importresult::summary(done));
        return false;
    }
    return true;
}

bool CSVImport::isNotText(Error* error) const
{
    // A file that is not text would give lines of garbage as contacts.
    if (!isCsvImport() || textfilecheck::isTextFile(m_sourceFile))
        return false;
    QV_LOG_WARN("[CSVImport] %1 is not text: not read", m_sourceFile);
    if (error)
        *error = Error::withDescription(QStringLiteral("CSVImport"), 3,
                                        Strings::text(QStringLiteral("UcImport_NotTextFile")));
    return true;
}

void CSVImport::setReading(addressrows::FileLayout& layout) const
{
    layout.separator = m_separator;
    layout.header = m_isHeader;
    layout.addresses = addressrows::FileLayout::Addresses::AsRead;
    layout.corrections = importsupport::utf8Corrections(m_corrections);
    layout.everyAddress = m_everyAddress;
    // A line of a file or a paste without an address holds no contact.
    layout.refuseWithoutAddress = true;
    // In a source of addresses every value is one.
    layout.knownFields = m_everyAddress ? -1 : int(m_columnName.size()) - (m_nameColumn >= 0 ? 1 : 0);
    layout.nameField = m_nameField;
}

addressrows::FileLayout CSVImport::newFieldsLayout(QList<QVariantMap>& fields) const
{
    addressrows::FileLayout layout;
    layout.addressField = -1;
    int index = 2;
    const QString email = emailCaption();
    for (qsizetype c = 0; c < m_columnName.size(); ++c) {
        const QString& caption = m_columnName.at(c);
        if (layout.addressField < 0 && caption == email) {
            layout.addressField = int(c);
            continue;
        }
        fields.append(importsupport::newFieldDescription(caption, index++));
        layout.columns.append(fields.last().value(QStringLiteral("ID")).toString());
        layout.fieldOfColumn.append(c == m_nameColumn ? addressrows::FileLayout::kNameOfAddress : int(c));
    }
    setReading(layout);
    return layout;
}

bool CSVImport::importRows(ImportTarget& target, addressrows::Counts* counts, Error* error)
{
    QElapsedTimer timer;
    timer.start();
    ImportNotice notice(m_notices, Strings::text(QStringLiteral("UcCampRecipients_ImportLoading")),
                        ImportNotice::Pace::Percent);
    if (isNotText(error)) {
        notice.end(false);
        return false;
    }
    configColumnName();
    if (m_columnName.isEmpty()) {
        if (error)
            *error = isCsvImport() ? FailureReason::error(QStringLiteral("Import"), 1,
                                                          QStringLiteral("FailureReason_FileNoRecord"), {m_sourceFile})
                                   : FailureReason::error(QStringLiteral("Import"), 1,
                                                          QStringLiteral("FailureReason_PasteNoRecord"));
        notice.end(false);
        return false;
    }
    QList<QVariantMap> fields;
    addressrows::FileLayout layout = newFieldsLayout(fields);
    // Fields that cannot be made leave the notice unended: it ends as failed with the import.
    const bool ok = importsupport::writeWithNewFields(
        target, fields, [&] { return write(target, layout, notice, counts, error); }, error);
    QV_LOG_VERBOSE("Import CSV execute in %1s", double(timer.elapsed()) / 1000.0);
    return ok;
}

bool CSVImport::importRows(ImportTarget& target, const ColumnSelection& selection, addressrows::Counts* counts,
                           Error* error)
{
    ImportNotice notice(m_notices, Strings::text(QStringLiteral("UcCampRecipients_ImportLoading")),
                        ImportNotice::Pace::Percent);
    if (isNotText(error)) {
        notice.end(false);
        return false;
    }
    addressrows::FileLayout layout = importsupport::layoutOfSelection(selection);
    // The column of the addresses' names is not one of the source's.
    for (int& field : layout.fieldOfColumn) {
        if (m_nameColumn >= 0 && field == m_nameColumn)
            field = addressrows::FileLayout::kNameOfAddress;
    }
    return write(target, layout, notice, counts, error);
}

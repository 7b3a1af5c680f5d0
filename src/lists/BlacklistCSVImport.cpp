#include "BlacklistCSVImport.h"

#include "core/File.h"
#include "core/StringEmailAddress.h"
#include "core/Strings.h"

#include <QFileInfo>

#include <algorithm>

namespace {

constexpr int kSampleRecords = 51;

} // namespace

bool BlacklistCSVImport::forEachRecord(const std::function<bool(const QStringList&)>& onRecord, QString* error)
{
    csvtext::RecordReader reader(m_separator.isEmpty() ? QChar() : m_separator.front());
    return File::forEachLineView(
        m_sourceFile,
        [&](QStringView line) {
            if (line.isEmpty() && !reader.isInsideQuotes())
                return true;
            if (!reader.addLine(line))
                return true;
            return onRecord(reader.fields());
        },
        error);
}

void BlacklistCSVImport::configSeparator()
{
    m_separator.clear();
    const auto first = File::getFirstLineOfFile(m_sourceFile);
    if (!first)
        return;
    qsizetype best = 1;
    for (const QString& candidate : {QStringLiteral(","), QStringLiteral(";"), QStringLiteral("\t")}) {
        const qsizetype fields = first->split(candidate).size();
        if (fields > best) {
            best = fields;
            m_separator = candidate;
        }
    }
}

QStringList BlacklistCSVImport::getHeader()
{
    QStringList header;
    forEachRecord([&](const QStringList& fields) {
        header = fields;
        return false;
    });
    return header;
}

void BlacklistCSVImport::findEmailColumn()
{
    static const QStringList names{QStringLiteral("mail"), QStringLiteral("e-mail"), QStringLiteral("email"),
                                   QStringLiteral("email/domaine"), QStringLiteral("email/domain")};
    m_indexColumnEmail = -1;
    m_isHeader = false;
    const QStringList header = getHeader();
    QList<int> candidates;
    for (qsizetype i = 0; i < header.size(); ++i) {
        QString word = header.at(i);
        word.remove(u'\n').remove(u'\r').remove(u' ');
        word = word.toLower();
        if (names.contains(word)) {
            m_isHeader = true;
            const int first = int(header.indexOf(header.at(i)));
            if (!candidates.contains(first))
                candidates.append(first);
        }
    }
    if (m_isHeader && candidates.size() == 1) {
        m_indexColumnEmail = candidates.first();
        return;
    }

    QList<int> scores;
    int record = 0;
    forEachRecord([&](const QStringList& fields) {
        const bool skip = record == 0 && m_isHeader;
        ++record;
        if (!skip) {
            for (qsizetype k = 0; k < fields.size(); ++k) {
                if (scores.size() <= k)
                    scores.append(0);
                if (StringEmailAddress::isValidEmailAddress(fields.at(k)))
                    ++scores[k];
            }
        }
        return record < kSampleRecords;
    });
    int bestScore = 0;
    for (qsizetype k = 0; k < scores.size(); ++k) {
        const bool candidate = !m_isHeader || candidates.contains(int(k));
        if (candidate && scores.at(k) > bestScore) {
            bestScore = scores.at(k);
            m_indexColumnEmail = int(k);
        }
    }
}

bool BlacklistCSVImport::importEmails(const std::function<bool(const QString&)>& onText, QString* error)
{
    const auto notice = ListSessionFacts::newTaskNotification();
    notice->setName(Strings::text(QStringLiteral("UcBlacklistEntries_ImportLoading")));
    notice->didBegin();
    // Progress by the share of the file read: counting the records first would read
    // a large file twice.
    const double total = double(std::max<qint64>(1, QFileInfo(m_sourceFile).size()));
    double read = 0;
    int shown = 0;
    qint64 done = 0;
    bool first = true;
    bool stopped = false;
    const bool ok = forEachRecord(
        [&](const QStringList& fields) {
            for (const QString& field : fields)
                read += double(field.size() + 1);
            ++done;
            if (first && m_isHeader) {
                first = false;
                return true;
            }
            first = false;
            const bool inRange = m_indexColumnEmail >= 0 && m_indexColumnEmail < fields.size();
            if (!onText(inRange ? fields.at(m_indexColumnEmail) : QStringLiteral(""))) {
                stopped = true;
                return false;
            }
            const int percent = int(std::min(100.0, read * 100.0 / total));
            if (percent > shown) {
                shown = percent;
                notice->didProgress(float(percent) / 100.0f);
                notice->setName(Strings::text(QStringLiteral("UcBlacklistEntries_ImportProgress")).arg(percent));
            }
            return true;
        },
        error);
    notice->didProgress(1.0f);
    notice->isProgressEnabled(false);
    notice->setKind(ok ? 1 : 3);
    notice->setName(Strings::text(QStringLiteral("UcBlacklistEntries_ImportLoadingFinished")));
    notice->didEndSuccessfully(ok && !stopped);
    return ok;
}

bool BlacklistCSVImport::importEmailsInArray(QStringList& array, QString* error)
{
    return importEmails(
        [&](const QString& text) {
            array.append(text);
            return true;
        },
        error);
}

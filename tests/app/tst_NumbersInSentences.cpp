// Every count a sentence or a title carries reads with the language's thousands
// separator, as the tables beside them write it: "1,500 unsubscribers", "1 500 désinscrits".
#include "account/Account.h"
#include "core/Strings.h"
#include "ui/blacklists/BlacklistEntriesGridModel.h"
#include "ui/blacklists/BlacklistEntriesScreenModel.h"
#include "ui/lists/ManagerAnalyseListPopinController.h"
#include "ui/reports/GlobalReportHomeViewController.h"
#include "ui/reports/ReportExportTask.h"
#include "ui/settings/account/AccountOfferTexts.h"
#include "ui/settings/cloud/CloudViewController.h"

#include <QTest>

#include <functional>
#include <utility>
#include <vector>

namespace {

// Above 999, so a separator is due in every sentence. It also fits an int, which doubtSentence()
// takes.
constexpr qint64 Large = 1500;

// Sets both counts because the cloud sentence and the domain credits sentence each take a whole
// account; one account serves either.
Account accountWith(qint64 count)
{
    Account account;
    account.cloudUserCount = count;
    account.domainCredits = count;
    return account;
}

// Each sentence, written with a count of 1,500.
const std::vector<std::pair<const char*, std::function<QString()>>>& sentences()
{
    using Grid = BlacklistEntriesGridModel;
    // The table holds functions and not finished texts: it is built once, while the language
    // changes between rows. Stored texts would keep the language of the first call.
    static const std::vector<std::pair<const char*, std::function<QString()>>> table{
        {"blacklist entries", [] { return BlacklistEntriesScreenModel::countTitle(Grid::Unsubscribers, Large); }},
        {"selected bounces", [] { return BlacklistEntriesScreenModel::selectionTitle(Grid::Bounces, Large); }},
        {"campaigns of the period", [] { return GlobalReportHomeViewController::tableTitle(Large); }},
        {"contacts set aside though the servers were not checked",
         [] { return ManagerAnalyseListPopinController::doubtSentence(QStringLiteral("-"), int(Large)); }},
        {"report export progress", [] { return ReportExportTask::progressText(Large, Large); }},
        {"cloud users", [] { return CloudViewController::usersText(accountWith(Large)); }},
        {"domain credits", [] { return AccountOfferTexts::domainCreditsDescription(accountWith(Large)); }},
    };
    return table;
}

} // namespace

class tst_NumbersInSentences : public QObject
{
    Q_OBJECT

private slots:
    // Runs after each data row. The language is set for the whole process, so French would
    // otherwise carry over into whatever runs next.
    void cleanup() { Strings::setLanguage(QStringLiteral("en")); }

    void everyCountReadsWithItsSeparator_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("written");
        QTest::newRow("English") << "en"
                                 << "1,500";
        // The French separator expected here is a no-break space, so a plain space in the sentence
        // fails the test.
        QTest::newRow("French") << "fr"
                                << "1\u00a0500";
    }
    void everyCountReadsWithItsSeparator()
    {
        QFETCH(QString, language);
        QFETCH(QString, written);
        Strings::setLanguage(language);
        QStringList wrong;
        for (const auto& [what, sentence] : sentences()) {
            const QString text = sentence();
            // Both checks are needed for a sentence with two counts. progressText() gets 1500
            // twice, and a text with "1,500" and a bare "1500" would pass the first check alone.
            if (!text.contains(written) || text.contains(QStringLiteral("1500")))
                wrong << QStringLiteral("%1: \"%2\"").arg(QString::fromLatin1(what), text);
        }
        // Checked after the loop, so one run lists all the wrong sentences of a language.
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(u'\n')));
    }
};

QTEST_MAIN(tst_NumbersInSentences)
#include "tst_NumbersInSentences.moc"

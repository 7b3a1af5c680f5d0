// The log sent by e-mail: capped, whole lines, nothing secret.
#include "core/Strings.h"
#include "ui/shell/LogMail.h"

#include <QFile>
#include <QLocale>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeZone>
#include <QUrlQuery>

// Checks the text, subject and link that LogMail makes for a mailed log. Subjects and redaction
// run from tables of rows, while the long log goes from a temporary file through body() and
// mailto() and is read back from the link. The default locale and the language are global state,
// so the subject test puts both back.
class tst_LogMail : public QObject
{
    Q_OBJECT

private slots:
    void subjectIsTheUtcTimeInTheInterfaceLanguage_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("subject");
        QTest::newRow("English") << "en"
                                 << "en_US"
                                 << "Log of 03/09/2026 13:05";
        QTest::newRow("French") << "fr"
                                << "fr_FR"
                                << "Log du 09/03/2026 13:05";
    }

    // Both globals are restored before the comparison, because a failing QCOMPARE leaves the
    // method at once and would pass the row's locale on to later tests.
    void subjectIsTheUtcTimeInTheInterfaceLanguage()
    {
        QFETCH(QString, language);
        QFETCH(QString, locale);
        QFETCH(QString, subject);
        const QLocale before;
        QLocale::setDefault(QLocale(locale));
        Strings::setLanguage(language);
        // The zone is 3600 seconds ahead of UTC, so 14:05 here must appear as 13:05 in the
        // subject.
        const QDateTime now(QDate(2026, 3, 9), QTime(14, 5), QTimeZone(3600));
        const QString made = LogMail::subject(now);
        QLocale::setDefault(before);
        Strings::setLanguage(QStringLiteral("en"));
        QCOMPARE(made, subject);
    }

    void secretsAreBlanked_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("hidden");
        QTest::newRow("password=") << "login password=hunter2 ok"
                                   << "hunter2";
        QTest::newRow("json token") << R"({"token":"abc.def"})"
                                    << "abc.def";
        QTest::newRow("bearer") << "Authorization: Bearer eyJhbGciOi"
                                << "eyJhbGciOi";
        QTest::newRow("api key") << "api_key: K-123"
                                 << "K-123";
    }
    void secretsAreBlanked()
    {
        QFETCH(QString, line);
        QFETCH(QString, hidden);
        const QString redacted = LogMail::redact(line);
        // Two checks are needed: the secret must be gone, and the marker must show that something
        // was blanked there.
        QVERIFY2(!redacted.contains(hidden), qPrintable(redacted));
        QVERIFY(redacted.contains(QStringLiteral("[hidden]")));
    }

    void aLongLogSendsItsLastWholeLines()
    {
        QTemporaryDir folder;
        const QString path = LogMail::todaysLogFile(folder.path(), QDateTime::currentDateTimeUtc());
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        for (int i = 0; i < 5000; ++i)
            file.write(QStringLiteral("line %1 password=pw%1\n").arg(i, 5, 10, QChar(u'0')).toUtf8());
        file.close();
        const QString body = LogMail::body(path);
        QVERIFY(body.toUtf8().size() <= LogMail::MaximumBodyBytes);
        // A cut in the middle of a line would leave the body starting with some other text.
        QVERIFY(body.startsWith(QStringLiteral("line ")));
        QVERIFY(body.contains(QStringLiteral("line 04999")));
        QVERIFY(!body.contains(QStringLiteral("=pw")));
        const QUrl url = LogMail::mailto(LogMail::subject(QDateTime::currentDateTimeUtc()), body);
        QCOMPARE(url.scheme(), QStringLiteral("mailto"));
        // Full decoding turns the escaped space back into a plain one, so the searched text can
        // match.
        QVERIFY(QUrlQuery(url)
                    .queryItemValue(QStringLiteral("body"), QUrl::FullyDecoded)
                    .contains(QStringLiteral("line 04999")));
        QCOMPARE(LogMail::body(folder.filePath(QStringLiteral("missing.log"))), QString());
    }
};

QTEST_MAIN(tst_LogMail)
#include "tst_LogMail.moc"

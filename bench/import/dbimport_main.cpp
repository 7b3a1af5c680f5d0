// Imports a 1,000,000-row, 10-column MariaDB table into a new list (the database import,
// streamed), against the client's own "mariadb --batch" dump of the same rows to a file
// followed by the CSV import of that file into another list:
//   tarvonel-dbimport DATA_ROOT [ROWS]
// A MariaDB server of its own is started for the run. Prints both times, their ratio
// and the peak resident memory of the database import.
#include "DataRoot.h"
#include "MariaDbServer.h"
#include "ProcStatus.h"
#include "import/CSVImport.h"
#include "import/DatabaseImport.h"
#include "import/clients/MySqlConnection.h"
#include "lists/ListMetadata.h"
#include "lists/ListRepository.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>

#include <cstdio>

namespace {

QStringList fillStatements(qint64 rows)
{
    // QString::arg does not treat "%%" as an escape: arg(rows) fills only "%1", and the replace
    // then turns each "%%" into the modulo sign the SQL needs.
    return {QStringLiteral("CREATE TABLE t (email VARCHAR(100), c1 VARCHAR(40), c2 VARCHAR(40), c3 VARCHAR(40), "
                           "c4 VARCHAR(40), c5 VARCHAR(40), c6 VARCHAR(40), c7 INT, c8 INT, c9 VARCHAR(40)) "
                           "CHARACTER SET utf8mb4"),
            QStringLiteral("INSERT INTO t SELECT CONCAT('user', seq, '@example', seq %% 97, '.org'), "
                           "CONCAT('First', seq), CONCAT('Last', seq), 'Paris', 'France', CONCAT('+33', seq), "
                           "'Company', seq, seq %% 1000, NULL FROM seq_1_to_%1")
                .arg(rows)
                .replace(QStringLiteral("%%"), QStringLiteral("%"))};
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: %s DATA_ROOT [ROWS]\n", argv[0]);
        return 2;
    }
    const qint64 rows = argc == 3 ? QByteArray(argv[2]).toLongLong() : 1'000'000;
    // Only the program name and DATA_ROOT are passed on, so that the optional ROWS stays out of
    // the argument check.
    char* rootOnly[] = {argv[0], argv[1]};
    if (!useDataRoot(2, rootOnly, 1, "DATA_ROOT [ROWS]"))
        return 2;
    QCoreApplication app(argc, argv);
    MariaDbServer server;
    if (!server.start() || !server.execute(fillStatements(rows))) {
        std::fprintf(stderr, "%s\n", qPrintable(server.error()));
        return 1;
    }

    // The database import.
    auto list = ListMetadata::createWithAccountID(QStringLiteral("bench"));
    ListRepository repository(list->getID(), QStringLiteral("bench"));
    ListContactsTarget target(repository);
    // Reset once the server has been filled, so that the peak read after the import leaves out the
    // set-up. Connecting is inside the time measured.
    resetPeakMemory();
    QElapsedTimer timer;
    timer.start();
    MySqlConnection connection;
    Error error;
    if (!connection.connect({QStringLiteral("127.0.0.1"),
                             MariaDbServer::Database,
                             MariaDbServer::User,
                             MariaDbServer::Password,
                             server.port(),
                             {}},
                            &error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error.description()));
        return 1;
    }
    const std::unique_ptr<DatabaseTable> table = connection.table(QStringLiteral("t"), &error);
    addressrows::Counts counts;
    // The null check comes first because the import dereferences the table.
    if (!table || !DatabaseImport(*table).importRows(target, &counts, &error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error.description()));
        return 1;
    }
    const double importSeconds = double(timer.elapsed()) / 1000.0;
    // Read before the dump and the file import, which could otherwise raise the high-water mark.
    const double peak = procStatusMiB("VmHWM:");

    // The client's dump, then the same bulk write from the file.
    timer.restart();
    const QString dump = QString::fromLocal8Bit(argv[1]) + QStringLiteral("/dump.tsv");
    QProcess client;
    // Has to be set before the start. The client's output then goes straight to the file without
    // passing through this process; in batch mode that is a header row and tab-separated values.
    client.setStandardOutputFile(dump);
    client.start(QStringLiteral("mariadb"),
                 {QStringLiteral("--no-defaults"), QStringLiteral("--batch"),
                  QStringLiteral("--socket=") + server.socketPath(), QStringLiteral("-uroot"), MariaDbServer::Database,
                  QStringLiteral("-e"), QStringLiteral("SELECT * FROM t")});
    // -1 waits without limit, where the default of 30 seconds could cut off a long dump. The wait
    // also returns false if the client could not be started.
    if (!client.waitForFinished(-1) || client.exitCode() != 0) {
        std::fprintf(stderr, "the client failed\n");
        return 1;
    }
    // The timer is not restarted here, so baselineSeconds covers the dump and the file import
    // together: a 2 s dump and a 5 s import print as 2.00 and 7.00. A database import of 3.5 s
    // then gives a ratio of 0.50; below 1 the direct import was faster.
    const double dumpSeconds = double(timer.elapsed()) / 1000.0;
    auto other = ListMetadata::createWithAccountID(QStringLiteral("bench"));
    ListRepository otherRepository(other->getID(), QStringLiteral("bench"));
    ListContactsTarget otherTarget(otherRepository);
    CSVImport csv;
    csv.setSourceFile(dump);
    if (!csv.importRows(otherTarget, nullptr, &error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error.description()));
        return 1;
    }
    const double baselineSeconds = double(timer.elapsed()) / 1000.0;
    std::printf("%lld rows written\ndatabase import %.2f s (peak %.1f MiB)\n"
                "client dump %.2f s + file import = %.2f s\nratio %.2f\n",
                static_cast<long long>(counts.written), importSeconds, peak, dumpSeconds, baselineSeconds,
                importSeconds / baselineSeconds);
    return 0;
}

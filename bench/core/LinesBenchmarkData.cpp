/*
 * Writes a large semicolon-separated contacts file into the temporary folder and returns its path,
 * or an empty string when it cannot be opened or committed. contactLine derives each contact from
 * its row number alone, so every generation gives the same contacts. latin1ContactsCsv gathers
 * those lines in a buffer and writes them out in blocks. A file left by an earlier run is
 * recognised by its size and returned as it is, so after a change to the contents it has to be
 * deleted by hand.
 */
#include "LinesBenchmarkData.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringList>

namespace {

// Includes the header: the rows run from 1 to 999,999.
constexpr int kLines = 1000000;

// Picks the names and the city with different strides, so that they don't change in step. Row 25
// gives Françoise (25 % 12 = 1), Garçon (25 / 7 = 3), Besançon (25 / 3 = 8, 8 % 8 = 0) and
// 2024-02-26. Days stop at 28, which makes every date valid in any month.
QByteArray contactLine(int row)
{
    static const QStringList firstNames{QStringLiteral("Zoé"),    QStringLiteral("Françoise"), QStringLiteral("Noël"),
                                        QStringLiteral("Hélène"), QStringLiteral("Jérôme"),    QStringLiteral("Anaïs"),
                                        QStringLiteral("Loïc"),   QStringLiteral("Adèle"),     QStringLiteral("Maëlle"),
                                        QStringLiteral("Bruno"),  QStringLiteral("Côme"),      QStringLiteral("Inès")};
    static const QStringList lastNames{QStringLiteral("Müller"), QStringLiteral("Lefèvre"),   QStringLiteral("Dupré"),
                                       QStringLiteral("Garçon"), QStringLiteral("Béranger"),  QStringLiteral("Côté"),
                                       QStringLiteral("Martin"), QStringLiteral("Nöel-Bähr"), QStringLiteral("Ménard"),
                                       QStringLiteral("Šimek")};
    static const QStringList cities{QStringLiteral("Besançon"), QStringLiteral("Orléans"),
                                    QStringLiteral("Genève"),   QStringLiteral("Saint-Étienne"),
                                    QStringLiteral("Nîmes"),    QStringLiteral("Köln"),
                                    QStringLiteral("Paris"),    QStringLiteral("Nancy")};
    const QString first = firstNames.at(row % firstNames.size());
    const QString last = lastNames.at((row / 7) % lastNames.size());
    const QString city = cities.at((row / 3) % cities.size());
    const QString line =
        QStringLiteral("%1;%2;%3;contact%4@exemple-boîte.fr;%5;2024-%6-%7;Crème brûlée, thé à la menthe\r\n")
            .arg(row)
            .arg(first, last)
            .arg(row)
            .arg(city)
            .arg(1 + row % 12, 2, 10, QLatin1Char('0'))
            .arg(1 + row % 28, 2, 10, QLatin1Char('0'));
    return line.toLatin1(); // "Š" has no Latin-1 byte and becomes "?", as a real export would
}

} // namespace

QString latin1ContactsCsv()
{
    const QString folder = QDir::temp().filePath(QStringLiteral("tarvonel-bench"));
    const QString path = QDir(folder).filePath(QStringLiteral("contacts-latin1-1M.csv"));
    // A missing file has size 0 and so is generated.
    if (QFileInfo(path).size() > 90 * 1000 * 1000)
        return path;
    QDir().mkpath(folder);
    // QSaveFile puts the data under the final name only on commit, so an interrupted run leaves no
    // partial file there to be reused.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return {};
    file.write("id;prénom;nom;email;ville;date;note\r\n");
    QByteArray buffer;
    for (int row = 1; row < kLines; ++row) {
        buffer += contactLine(row);
        // Writes about 1 MiB at a time; the rest, below that size, goes out after the loop.
        if (buffer.size() > (1 << 20)) {
            file.write(buffer);
            buffer.clear();
        }
    }
    file.write(buffer);
    return file.commit() ? path : QString();
}

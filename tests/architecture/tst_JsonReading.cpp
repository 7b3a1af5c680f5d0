// Every JSON text the application reads goes through JsonText::read: Qt's reader called
// directly gives a string beginning with U+FEFF without that character. This keeps a new
// reader from taking the short road.
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QStringList>

#include <gtest/gtest.h>

TEST(JsonReading, OnlyJsonTextCallsQtsReader)
{
    static const QRegularExpression direct(QStringLiteral(R"(QJsonDocument\s*::\s*fromJson\s*\()"));
    static const QRegularExpression lineComment(QStringLiteral("//[^\n]*"));
    const QString root = QStringLiteral(TARVONEL_SOURCE_DIR);
    const QString reader = QStringLiteral("core/JsonText.cpp");
    QStringList faults;
    bool readerSeen = false;
    QDirIterator files(root, {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                       QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString path = files.next();
        const QString relative = path.mid(root.size() + 1);
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
        const QString code = QString::fromUtf8(file.readAll()).remove(lineComment);
        if (!code.contains(direct))
            continue;
        if (relative == reader)
            readerSeen = true;
        else
            faults << relative;
    }
    // The walk looked where the reader is at all.
    EXPECT_TRUE(readerSeen);
    EXPECT_TRUE(faults.isEmpty()) << "QJsonDocument::fromJson called outside JsonText: "
                                  << faults.join(u' ').toStdString();
}

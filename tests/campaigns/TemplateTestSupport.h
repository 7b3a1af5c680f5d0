#pragma once

#include "CampaignTestSupport.h"
#include "campaigns/templates/Template.h"
#include "templates/ZipWriter.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>

namespace campaigntest {

// A data root for kAccount's templates, with its temporary templates folder.
class TemplateFixture : public CampaignFixture
{
protected:
    void SetUp() override { Template::renewHomeDirectoryPath(); }

    // Who the templates of the tests are worked on for.
    static TemplateAccount account() { return {kAccount, QStringLiteral("login-1"), QStringLiteral("key-1")}; }
    static QString tempTemplates() { return FileSystem::tempTemplatesDirectory(kAccount); }

    static QByteArray zip(const QList<ZipWriter::Entry>& entries)
    {
        QString error;
        const QByteArray bytes = ZipWriter::archive(entries, &error);
        EXPECT_FALSE(bytes.isEmpty()) << error.toStdString();
        return bytes;
    }

    static void writeFile(const QString& path, const QByteArray& bytes)
    {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
        file.write(bytes);
    }
    static QByteArray readFile(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // Every entry under the folder, relative, sorted; hidden ones included.
    static QStringList tree(const QString& folder)
    {
        QStringList entries;
        QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        while (it.hasNext())
            entries.append(QDir(folder).relativeFilePath(it.next()));
        entries.sort();
        return entries;
    }
};

} // namespace campaigntest

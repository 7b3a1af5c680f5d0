// The list exports where a person puts them: through a symbolic link, with the mode a
// person's file has, and without what a killed export left beside them.
#include "ListTestSupport.h"
#include "lists/CSVExport.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <csignal>
#include <thread>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace listtest;

namespace {

QByteArray contentOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

mode_t modeOf(const QString& path)
{
    struct stat info = {};
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_mode & 07777 : mode_t(-1);
}

struct SilentNotice : TaskNotification
{
    void setName(const QString&) override {}
    void didBegin() override {}
    void didProgress(float) override {}
    void didEndSuccessfully(bool) override {}
    void isProgressEnabled(bool) override {}
    void setKind(int) override {}
};

bool exportAddresses(const QString& path, qsizetype rows)
{
    const CSVExport::NoticeTexts texts{QStringLiteral("Export"), [](qsizetype, qsizetype) { return QString(); },
                                       QStringLiteral("done"), QStringLiteral("failed")};
    return CSVExport::exportRows(
        {QStringLiteral("E-mail")}, rows,
        [](qsizetype row) {
            return QStringList{QStringLiteral("person-with-a-rather-long-address-%1@example.org").arg(row)};
        },
        path, texts, [] { return std::make_shared<SilentNotice>(); });
}

} // namespace

// An export onto a link fills the file the link leads to, which keeps its mode; a new
// export file gets the usual mode, not the owner-only one of the data folders.
TEST(ExportPlaces, AnExportOntoALinkFillsItsTargetAndModesAreAPersonsOnes)
{
    TemporaryHome home;
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("shared/contacts.csv"));
    ASSERT_TRUE(QDir().mkpath(QFileInfo(target).absolutePath()));
    {
        QFile file(target);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("old\n");
    }
    ASSERT_EQ(::chmod(QFile::encodeName(target).constData(), 0664), 0);
    const QString link = dir.filePath(QStringLiteral("Desktop/contacts.csv"));
    ASSERT_TRUE(QDir().mkpath(QFileInfo(link).absolutePath()));
    ASSERT_TRUE(QFile::link(target, link));

    const mode_t previous = ::umask(022);
    ASSERT_TRUE(exportAddresses(link, 3));
    const QString fresh = dir.filePath(QStringLiteral("Desktop/new.csv"));
    ASSERT_TRUE(exportAddresses(fresh, 3));
    ::umask(previous);

    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(QFileInfo(link).symLinkTarget(), target);
    EXPECT_TRUE(contentOf(target).contains("-2@example.org"));
    EXPECT_EQ(modeOf(target), mode_t(0664));
    EXPECT_EQ(modeOf(fresh), mode_t(0644));
    EXPECT_EQ(QDir(QFileInfo(link).absolutePath()).entryList(QDir::Files | QDir::Hidden | QDir::System),
              (QStringList{QStringLiteral("contacts.csv"), QStringLiteral("new.csv")}));
}

// A 400,000-row export killed halfway (in a child process) leaves the earlier export
// whole and its temporary file beside it; the next export into that folder removes it.
TEST(ExportPlaces, TheNextExportRemovesWhatAKilledExportLeft)
{
    TemporaryHome home;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("export.csv"));
    ASSERT_TRUE(exportAddresses(path, 2));
    const QByteArray earlier = contentOf(path);

    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0)
        ::_exit(exportAddresses(path, 400000) ? 0 : 1);
    // Killed once its temporary file has started to fill.
    const QString left = QStringLiteral("export.csv.tvtmp-%1-").arg(child);
    QElapsedTimer waited;
    waited.start();
    qint64 written = 0;
    while (written == 0 && waited.elapsed() < 60000) {
        for (const QFileInfo& info : QDir(dir.path()).entryInfoList(QDir::Files | QDir::Hidden)) {
            if (info.fileName().startsWith(left))
                written = info.size();
        }
        if (written == 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_EQ(::kill(child, SIGKILL), 0) << "the export ended before it was killed";
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));
    ASSERT_GT(written, 0);
    EXPECT_EQ(contentOf(path), earlier);
    EXPECT_EQ(QDir(dir.path()).entryList({left + u'*'}, QDir::Files | QDir::Hidden).size(), 1);

    ASSERT_TRUE(exportAddresses(dir.filePath(QStringLiteral("other.csv")), 2));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
              (QStringList{QStringLiteral("export.csv"), QStringLiteral("other.csv")}));
    EXPECT_EQ(contentOf(path), earlier);
}

#include "core/StorageFailure.h"
#include "core/Strings.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cctype>
#include <ostream>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// The account a refused write is judged for: any other than the files' owner.
constexpr uid_t kNobody = 65534;

// The folder and file rights a failed write may meet, and the cause the person is told.
struct Rights
{
    const char* name;
    mode_t folderMode;
    bool folderIsTheAccounts;
    // 0: the write was of a file the folder does not hold yet.
    mode_t fileMode;
    bool fileIsTheAccounts;
    StorageFailure::Cause cause;
};

const Rights kRights[] = {
    {"another account's folder", 0755, false, 0, false, StorageFailure::Cause::FolderRefused},
    {"the account's folder without the right to write", 0555, true, 0, false, StorageFailure::Cause::FolderReadOnly},
    {"another account's file", 0755, true, 0644, false, StorageFailure::Cause::FileRefused},
    {"the account's file without the right to write", 0755, true, 0444, true, StorageFailure::Cause::FileReadOnly},
    {"a folder and a file that take writes", 0755, true, 0644, true, StorageFailure::Cause::Unknown},
};

void PrintTo(const Rights& rights, std::ostream* out)
{
    *out << rights.name;
}

class StorageFailureRights : public ::testing::TestWithParam<Rights>
{};

// In a child process, as the other account: exits with the cause found for `path`.
[[noreturn]] void exitWithTheCauseSeenByAnotherAccount(const QString& path)
{
    if (::setuid(kNobody) != 0)
        ::_exit(100);
    ::_exit(int(StorageFailure::causeOf(Error(), path)));
}

} // namespace

// A write refused by the rights of its folder or file is told as such: read-only where
// the account's own folder or file lacks the right to write, a refusal where they are
// another account's, naming the folder or the file. Root's rights pass every mode, so
// the cause is looked for by a child process acting as another account.
TEST_P(StorageFailureRights, NamesTheRefusalOfTheFolderOrTheFile)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "giving a folder to another account needs root";
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const Rights& rights = GetParam();
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    ASSERT_EQ(::chmod(QFile::encodeName(root.path()).constData(), 0755), 0);
    const QString folder = QDir(root.path()).filePath(QStringLiteral("Lists"));
    ASSERT_TRUE(QDir().mkdir(folder));
    const QString file = QDir(folder).filePath(QStringLiteral("List.db"));
    if (rights.fileMode != 0) {
        QFile made(file);
        ASSERT_TRUE(made.open(QIODevice::WriteOnly));
        made.close();
        ASSERT_EQ(::chmod(QFile::encodeName(file).constData(), rights.fileMode), 0);
        if (rights.fileIsTheAccounts) {
            ASSERT_EQ(::chown(QFile::encodeName(file).constData(), kNobody, kNobody), 0);
        }
    }
    if (rights.folderIsTheAccounts) {
        ASSERT_EQ(::chown(QFile::encodeName(folder).constData(), kNobody, kNobody), 0);
    }
    ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), rights.folderMode), 0);

    EXPECT_EXIT(exitWithTheCauseSeenByAnotherAccount(file), ::testing::ExitedWithCode(int(rights.cause)), "");

    const QString told = StorageFailure::text(rights.cause, file);
    switch (rights.cause) {
    case StorageFailure::Cause::FolderRefused:
    case StorageFailure::Cause::FolderReadOnly:
        EXPECT_TRUE(told.contains(QDir::toNativeSeparators(folder))) << told.toStdString();
        break;
    case StorageFailure::Cause::FileRefused:
    case StorageFailure::Cause::FileReadOnly:
        EXPECT_TRUE(told.contains(QDir::toNativeSeparators(file))) << told.toStdString();
        break;
    default:
        break;
    }
    // Every cause has a text of its own.
    for (const Rights& other : kRights) {
        if (other.cause != rights.cause) {
            EXPECT_NE(told, StorageFailure::text(other.cause, file)) << other.name;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Rights, StorageFailureRights, ::testing::ValuesIn(kRights),
                         [](const ::testing::TestParamInfo<Rights>& info) {
                             std::string name;
                             for (const char* c = info.param.name; *c; ++c)
                                 name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
                             return name;
                         });

// A failure's text keeps what the sentence says of what was kept and ends with the cause;
// a name the person typed is put in as it stands, a "%1" of its own included.
TEST(StorageFailureText, FillsTheSentenceAndTheCauseInOnePass)
{
    const QString before = Strings::language();
    Strings::setLanguage(QStringLiteral("fr"));
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString file = QDir(folder.path()).filePath(QStringLiteral("List.db"));
    const QString name = QStringLiteral("Soldes %1 à 50 %2");
    const QString key = QStringLiteral("UcListContacts_FilterSaveFailed");
    const QString cause = StorageFailure::text(Error(), file);
    EXPECT_EQ(StorageFailure::failureText(key, {name}, file), Strings::text(key).arg(name, cause));
    EXPECT_TRUE(StorageFailure::failureText(key, {name}, file).contains(name));
    Strings::setLanguage(before);
}

/*
 * Rewrites the display text of three columns of Qt's file dialog in the interface's language. The
 * proxy sits over the dialog's file system model and asks that model for the raw size, date and
 * file details, then formats them itself. Other columns and roles, and a source that is not a file
 * system model, go through unchanged.
 */
#include "FileDialogTexts.h"

#include "core/Functions.h"
#include "core/Strings.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QLocale>

namespace {

// The file system model's own columns.
constexpr int SizeColumn = 1;
constexpr int TypeColumn = 2;
constexpr int DateColumn = 3;

// Qt names a file's type from the MIME database in the system's language; another
// interface language gets Qt's own names, which its catalogue translates.
QString typeText(const QFileInfo& info)
{
    if (info.isDir())
        return QCoreApplication::translate("QFileDialog", "Folder");
    if (!info.suffix().isEmpty())
        return QCoreApplication::translate("QFileDialog", "%1 File").arg(info.suffix());
    return QCoreApplication::translate("QFileDialog", "File");
}

} // namespace

FileDialogTexts::FileDialogTexts(QObject* parent)
    : QIdentityProxyModel(parent)
{
}

QVariant FileDialogTexts::data(const QModelIndex& index, int role) const
{
    if (role != Qt::DisplayRole || index.column() < SizeColumn || index.column() > DateColumn)
        return QIdentityProxyModel::data(index, role);
    const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
    if (!files)
        return QIdentityProxyModel::data(index, role);
    const QModelIndex source = mapToSource(index);
    const QFileInfo info = files->fileInfo(source);
    if (index.column() == TypeColumn) {
        // Only the languages are compared, not the countries: with fr_CA as default locale and
        // fr_FR as interface, the model's own type name stays.
        if (QLocale().language() == QLocale(Strings::language()).language())
            return QIdentityProxyModel::data(index, role);
        return typeText(info);
    }
    // A folder keeps the model's text, as its byte size says nothing of its contents.
    if (index.column() == SizeColumn)
        return info.isDir() ? QIdentityProxyModel::data(index, role) : QVariant(sizeText(files->size(source)));
    return Functions::fancyDateWithDate(files->lastModified(source));
}

QString FileDialogTexts::sizeText(qint64 bytes)
{
    // The traditional format counts in steps of 1024 under the kB names, so 1536 bytes read "1.5
    // kB" in English.
    return QLocale(Strings::language()).formattedDataSize(bytes, 1, QLocale::DataSizeTraditionalFormat);
}

void FileDialogTexts::installOn(QFileDialog* dialog)
{
    // This comes first because a native dialog has no Qt model for the proxy to sit on. The dialog
    // is the proxy's parent and deletes it.
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    dialog->setProxyModel(new FileDialogTexts(dialog));
}

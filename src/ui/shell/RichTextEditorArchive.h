#pragma once

#include "core/Error.h"

#include <QString>

// The builder's rich-text editor ships as a zip archive among the application's
// resources and is unpacked into the support folder, replacing its "ckeditor" folder,
// whenever the copy there is not the one the application carries (a stamp of the
// archive says which), so that an update never runs against a stale copy.
namespace RichTextEditorArchive {

// The archive the application carries.
QString bundledArchive();

// Removes "<supportFolder>/ckeditor" and unpacks the archive (a file or a resource)
// into the support folder. Entries that would land outside it, links and oversized
// archives are refused, and nothing of a refused archive is written.
bool install(const QString& archive, const QString& supportFolder, Error* error = nullptr);

// Unpacks as install does unless the folder already holds this archive's files whole;
// `unpacked` tells which.
bool installIfChanged(const QString& archive, const QString& supportFolder, bool* unpacked = nullptr,
                      Error* error = nullptr);

} // namespace RichTextEditorArchive

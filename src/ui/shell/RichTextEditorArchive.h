#pragma once

#include "core/Error.h"

#include <QString>

// The builder's rich-text editor ships as a zip archive among the application's
// resources and is unpacked at every launch into the support folder, replacing its
// "ckeditor" folder, so that an update never runs against a stale copy.
namespace RichTextEditorArchive {

// The archive the application carries.
QString bundledArchive();

// Removes "<supportFolder>/ckeditor" and unpacks the archive (a file or a resource)
// into the support folder. Entries that would land outside it, links and oversized
// archives are refused, and nothing of a refused archive is written.
bool install(const QString& archive, const QString& supportFolder, Error* error = nullptr);

} // namespace RichTextEditorArchive

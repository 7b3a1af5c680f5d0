#pragma once

#include <QString>
#include <QStringList>

// The image sources of a template's HTML as the image bookkeeping of a template needs
// them. (The campaign side lists images with their full records through HTMLManager.)
namespace TemplateImageSources {

// The "src" of every img and the "background" of body, table, tr and td elements, in
// document order, cut before "?rand=" and with "&amp;" read as "&"; images named
// "tarvonelimage" and empty sources are left out.
QStringList imageSources(const QString& html);

// Whether the source names a file of this computer: a file URL or an absolute path.
bool isLocalFile(const QString& source);
// The path a local source names.
QString localPath(const QString& source);

} // namespace TemplateImageSources

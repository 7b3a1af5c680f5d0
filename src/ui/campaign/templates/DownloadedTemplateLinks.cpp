/*
 * Cleans the links of a template's page in place: the file is read whole, cleaned in memory and
 * written back to the same path.
 */
#include "DownloadedTemplateLinks.h"

#include "core/AtomicFile.h"
#include "core/Log.h"
#include "html/HTMLTarvonelParser.h"

#include <QFile>

void cleanDownloadedTemplateLinks(const QString& workFolder)
{
    const QString path = workFolder + QStringLiteral("/Content.html");
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return;
    const QString cleaned = HTMLTarvonelParser::cleanLinkQVTagsInHtml(QString::fromUtf8(file.readAll()), path);
    // Closed first, because the write below replaces this very file.
    file.close();
    QString reason;
    if (AtomicFile::write(path, cleaned.toUtf8(), &reason))
        QV_LOG_DEBUG("All links have been cleaned for the Tarvonel template");
    else
        QV_LOG_ERROR("Error: links cleaning failed %1", reason);
}

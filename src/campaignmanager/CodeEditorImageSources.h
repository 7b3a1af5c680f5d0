#pragma once

#include <QList>
#include <QString>

class CampaignManager;
class CampaignSendEntity;

// The code editor shows a message's images by the sources the person wrote (a path, a
// web address) and stores them by their local copies ("obj-<ID>-<name>" in the send's
// editor folder). These swap one form for the other through the send's Object rows,
// read once so that the swap itself can run on any thread.
namespace CodeEditorImageSources {

struct StoredImage
{
    QString id;
    QString uri;
};

// The send's Object rows, in database order. GUI thread (the campaign's repository).
QList<StoredImage> storedImages(CampaignManager& campaign, const CampaignSendEntity& send);

// Local copies named back by the sources they were copied from: a file address becomes
// its path, any other address stays as it was; a source that names no copy loses its
// escapes and its cache suffix; a copy without its row is left alone. The text comes
// back unchanged when no source changed.
QString withOriginalSources(const QString& html, const QList<StoredImage>& images);

// Sources that have a local copy (the row's address, or the file address of a path)
// pointed at that copy, with a fresh cache suffix so that a view loads the current
// file. The text comes back unchanged when no source changed.
QString withCopiedSources(const QString& html, const QList<StoredImage>& images);

} // namespace CodeEditorImageSources

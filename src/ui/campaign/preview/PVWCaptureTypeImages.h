#pragma once

#include <QImage>
#include <QString>

// The pictures of a client type of the inbox-preview service, chosen by its
// identifier: a small icon (the logo) and the placeholder a tile shows before its
// capture. Both are drawn here from the client's family (one colour and initials per
// name of the table), so that no picture file is needed.
namespace PVWCaptureTypeImages {

// The names of the pictures of a type ("imgWebmailGmail.png", "ImgPreviewGmail.png"),
// "imgParamMessage.png" and "ImgParamMessage.png" for an identifier of no client known.
QString logoName(qint64 typeId);
QString imageName(qint64 typeId);

// The icon, 40 by 40.
QImage logo(qint64 typeId);
// The placeholder, 120 by 156 (a thumbnail's proportions).
QImage image(qint64 typeId);
// The badge of a client that shows messages without their images, and the one with them.
QImage noImageBadge();
QImage withImageBadge();

} // namespace PVWCaptureTypeImages

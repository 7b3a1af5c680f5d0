#pragma once

// Campaigns for the new-campaign choice's tests, some with the pictures of their
// message: a thumbnail and a full capture drawn as a small message.
#include "CampaignsTestSupport.h"

#include <QDir>
#include <QFileInfo>
#include <QPainter>

namespace campaignstest {

// A message page of that size: a coloured banner, a title and lines of text.
inline QImage messagePicture(const QSize& size, const QColor& banner, const QString& title)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    const qreal unit = size.width() / 155.0;
    painter.fillRect(QRectF(10 * unit, 10 * unit, size.width() - 20 * unit, 60 * unit), banner);
    QFont font = painter.font();
    font.setPixelSize(int(12 * unit));
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(QColor(60, 60, 60));
    painter.drawText(QRectF(10 * unit, 80 * unit, size.width() - 20 * unit, 20 * unit), title);
    for (qreal y = 110 * unit; y < size.height() - 20 * unit; y += 14 * unit)
        painter.fillRect(QRectF(10 * unit, y, size.width() - (y > 200 * unit ? 60 : 20) * unit, 5 * unit),
                         QColor(220, 220, 220));
    return image;
}

// Writes the thumbnail and the capture of the campaign's message A.
inline bool addPictures(const QString& uid, const QColor& banner, const QString& title)
{
    const QString thumbnail = CampaignManager::thumbnailPathForCampaign(uid, AccountID, true);
    const QString capture = CampaignManager::capturePathForCampaign(uid, AccountID, true);
    return QDir().mkpath(QFileInfo(thumbnail).path()) && QDir().mkpath(QFileInfo(capture).path()) &&
           messagePicture(QSize(155, 230), banner, title).save(thumbnail) &&
           messagePicture(QSize(600, 1400), banner, title).save(capture);
}

} // namespace campaignstest

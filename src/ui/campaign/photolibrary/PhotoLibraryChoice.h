#pragma once

#include "graphics/ImageEditorData.h"
#include "photolibrary/PhotoLibraryElement.h"

#include <QImage>

#include <functional>
#include <memory>

class CampaignObjectEntity;
class PhotoLibraryPopinController;

// The attributes of an image of a message, with the campaign's row of that image.
using ImageEditorData = BasicImageEditorData<CampaignObjectEntity>;

// What an editor hands the photo library popin when it opens it (the argument of the
// navigator's PhotoLibrary destination): what to do with the choice. Exactly one of the
// two is called, once, on the main thread, before the popin closes.
struct PhotoLibraryChoice
{
    // A photo was chosen: its image at its own size (never null) and its element.
    std::function<void(PhotoLibraryPopinController* popin, const QImage& image,
                       const PhotoLibraryElement::Ptr& element)>
        didChoose;
    // The user cancelled.
    std::function<void(PhotoLibraryPopinController* popin)> cancelled;
    // The record of the image being edited (the quick HTML editor's), kept by the popin
    // for the caller and not read.
    std::shared_ptr<ImageEditorData> imgData;
};

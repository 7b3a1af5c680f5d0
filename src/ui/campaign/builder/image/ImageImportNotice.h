#pragma once

#include <QString>

#include <memory>

class Navigator;
class Notification;

// An image import's notice in the main window's task area: a running notice with an
// endless bar from the start of the import, replaced at its end by one that says how it
// ended. A notice never ended (the panel went during the import) is taken away.
class ImageImportNotice
{
public:
    // Shows the running notice; none without a navigator.
    static std::shared_ptr<ImageImportNotice> begin(Navigator* navigator);
    ~ImageImportNotice();
    ImageImportNotice(const ImageImportNotice&) = delete;
    ImageImportNotice& operator=(const ImageImportNotice&) = delete;

    // The running notice goes; a success says the image is imported, a failure says the
    // text of `failureKey`. Only the first end counts.
    void end(bool success, const QString& failureKey = {});
    // The running notice goes, no other comes (nothing was imported nor refused).
    void drop();

private:
    explicit ImageImportNotice(Navigator* navigator);

    Navigator* m_navigator;
    std::shared_ptr<Notification> m_running;
};

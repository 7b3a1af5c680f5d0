#pragma once

#include <QString>
#include <QStringList>

#include <optional>

class CampaignRepository;
class ModelingData;

// The files and rows that the builder's modules own: the image files (in the folder
// and its "OriginalImages" and "ModifiedImages" folders) with their Object rows, or
// Image rows when a template is being modelled, and the Link rows of their links.
// The builder's page copies and removes the elements; these copy and remove what the
// elements name. Names read from the document are cut to one plain file name and
// never reach outside the folder.
namespace BuilderModuleObjects {

// Where a module's images and links live.
struct Context
{
    // Modelling a template: its working copy's work folder and database.
    ModelingData* modeling = nullptr;
    // Otherwise a campaign send: its database, identifier, folder (whose "Wizard"
    // folder holds the images) and the identifier of its HTML content (of send B when
    // the send is send B), whose Link rows the links are.
    CampaignRepository* campaign = nullptr;
    QString sendID;
    QString sendFolder;
    QString contentID;

    bool isModeling() const { return modeling != nullptr; }
    // The folder of the images, empty when there is none.
    QString imageFolder() const;
};

// What an image element of a copy becomes.
struct ImageCopy
{
    QString guid; // the new object identifier; empty when the image had no source
    QString src; // the new file name alone; empty when the image had no source
};

// The classes whose elements get fresh element identifiers in a copied module, in order.
const QStringList& refreshedClasses();
// Copies the files of the image a source names (its "?rand=" suffix dropped) under a
// fresh object identifier, in each of the three folders that holds it; no row is
// written. An empty source, or one that names no file of the folder (an address of
// another scheme), gives an empty copy and changes nothing. Nothing, with the files
// already copied removed, when a file that exists cannot be copied.
std::optional<ImageCopy> copyImageFiles(const Context& context, const QString& source);
// The row of a copy made by copyImageFiles: a new Object row (from the source's row)
// or, when modelling, a new Image row.
void recordImageCopy(const Context& context, const QString& source, const ImageCopy& copy);
// Removes the files of a copy made by copyImageFiles.
void removeImageCopyFiles(const Context& context, const ImageCopy& copy);
// A link tag (the `qvtag` value, absent or empty for none) with a fresh identifier, in
// attribute form; outside modelling, a new Link row with that identifier copied from
// the source's row.
QString copyLink(const Context& context, const QString& qvtag);
// Removes the image's three files (each through destroyImageFile) and its Object or
// Image row.
void destroyImage(const Context& context, const QString& source);
// Removes one image file of a folder: the one road by which an image file of a send or
// of a template leaves. A name that is not one plain file name is refused. False, and
// said in the log, when the file was refused or could not be removed.
bool destroyImageFile(const QString& folder, const QString& fileName);
// Removes the Link row of the tag (with a campaign only).
void destroyLink(const Context& context, const QString& qvtag);

// The module table classes, widest count first; and a class's share of the message
// width (0 for any other text; case-sensitive).
const QStringList& allModuleTableClasses();
float percentForClassname(const QString& className);

} // namespace BuilderModuleObjects

#pragma once

#include "core/Error.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <memory>
#include <optional>

// A folder or a photo of the online photo library, as the service describes it: the same
// object at every level of the tree. Main thread only (the sorted lists are made on
// first use without locking).
class PhotoLibraryElement
{
public:
    using Ptr = std::shared_ptr<PhotoLibraryElement>;

    QString name;
    QString kind;
    // The folder's content as the service sent it: photos and sub-folders, mixed.
    QList<Ptr> children;
    std::optional<double> size;
    // The photo's path on the account's image domain ("/img/..." as the service gives it).
    std::optional<QString> url;
    // The outline's own state: the folder is open; its photos are the ones shown.
    bool expanded = false;
    bool selected = false;

    // "directory" in any letter case.
    bool isFolder() const;
    // At least one child is a folder.
    bool isExpandable() const;
    // The direct children that are not folders.
    int photosCount() const;
    // The children by name (case-sensitive: upper-case letters first), made once.
    const QList<Ptr>& sortedChildren() const;
    // The photo's address on the image domain: "/img/" in the path becomes "/", the
    // whole percent-escaped. Asked only of elements that have a url.
    QString thumbnailUrl(const QString& imageDomain) const;

private:
    mutable std::optional<QList<Ptr>> m_sortedChildren;
};

// The service's answer: the top of the tree.
class PhotoLibraryElements
{
public:
    static inline const QString ErrorDomain = QStringLiteral("PhotoLibraryElements");

    QList<PhotoLibraryElement::Ptr> responseElements;
    QString tarvonelStatus;
    QString thumbnailsDirectoryName;

    // The top-level elements by name, made once.
    const QList<PhotoLibraryElement::Ptr>& sortedElements() const;

    // The answer's body mapped; none, with the reason, when it is not a JSON object,
    // lacks a required key or holds a value of the wrong type anywhere in the tree.
    static std::optional<PhotoLibraryElements> fromJSON(const QByteArray& body, Error* error);

private:
    mutable std::optional<QList<PhotoLibraryElement::Ptr>> m_sortedElements;
};

namespace PhotoLibraryOrder {
// The elements by name, case-sensitive, no numeric ordering.
QList<PhotoLibraryElement::Ptr> sortedByName(QList<PhotoLibraryElement::Ptr> elements);
} // namespace PhotoLibraryOrder

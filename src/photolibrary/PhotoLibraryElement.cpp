/*
 * Turns the service's JSON answer into a tree of elements and answers questions about that tree.
 * fromJSON hands the body to a Reader, whose elements() and element() call each other down through
 * the "children" arrays; the first problem met rejects the whole answer. Sorted views are made
 * from the parsed lists on first request and kept, and the folder and photo questions go through
 * them.
 */
#include "PhotoLibraryElement.h"

#include "core/JsonText.h"
#include "core/StringEncoding.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>

namespace PhotoLibraryOrder {

QList<PhotoLibraryElement::Ptr> sortedByName(QList<PhotoLibraryElement::Ptr> elements)
{
    // The sort is stable, so elements with equal names keep the order the service sent.
    std::stable_sort(elements.begin(), elements.end(), [](const auto& a, const auto& b) {
        return QString::compare(a->name, b->name, Qt::CaseSensitive) < 0;
    });
    return elements;
}

} // namespace PhotoLibraryOrder

bool PhotoLibraryElement::isFolder() const
{
    return kind.toLower() == u"directory";
}

bool PhotoLibraryElement::isExpandable() const
{
    // Asking this also builds and keeps the sorted list, as photosCount() does, so `children` must
    // be complete before either is called.
    const QList<Ptr>& sorted = sortedChildren();
    return std::any_of(sorted.begin(), sorted.end(), [](const Ptr& child) { return child->isFolder(); });
}

int PhotoLibraryElement::photosCount() const
{
    const QList<Ptr>& sorted = sortedChildren();
    return int(std::count_if(sorted.begin(), sorted.end(), [](const Ptr& child) { return !child->isFolder(); }));
}

const QList<PhotoLibraryElement::Ptr>& PhotoLibraryElement::sortedChildren() const
{
    // Built once and not refreshed: a later change to `children` does not show here. The returned
    // reference lives as long as the element.
    if (!m_sortedChildren)
        m_sortedChildren = PhotoLibraryOrder::sortedByName(children);
    return *m_sortedChildren;
}

QString PhotoLibraryElement::thumbnailUrl(const QString& imageDomain) const
{
    QString path = url.value_or(QString());
    // Replaced before the domain is put in front, so only the path is affected: "/img/a/b.jpg"
    // becomes "/a/b.jpg".
    path.replace(QStringLiteral("/img/"), QStringLiteral("/"));
    return StringEncoding::stringByEncodingForURL(QStringLiteral("http://") + imageDomain + path);
}

const QList<PhotoLibraryElement::Ptr>& PhotoLibraryElements::sortedElements() const
{
    if (!m_sortedElements)
        m_sortedElements = PhotoLibraryOrder::sortedByName(responseElements);
    return *m_sortedElements;
}

namespace {

// Carries the outcome of one parse. Its methods answer false on failure and leave the reason in
// `problem`, which stays empty exactly as long as nothing has failed.
struct Reader
{
    QString problem;

    bool fail(const QString& text)
    {
        // Only the first reason is kept. The false answer lets a caller report and give up in one
        // return statement.
        if (problem.isEmpty())
            problem = text;
        return false;
    }

    bool requiredText(const QJsonObject& object, const QString& key, QString* out)
    {
        const QJsonValue value = object.value(key);
        // Only an absent key is "missing"; an explicit null is present and is reported as not
        // being a text.
        if (value.isUndefined())
            return fail(QStringLiteral("\"%1\" is missing").arg(key));
        if (!value.isString())
            return fail(QStringLiteral("\"%1\" is not a text").arg(key));
        *out = value.toString();
        return true;
    }

    // Absent and null read as none.
    template <typename T> bool optional(const QJsonObject& object, const QString& key, std::optional<T>* out)
    {
        const QJsonValue value = object.value(key);
        // `out` is left as it was, so a fresh element keeps an empty optional. This is success,
        // unlike a value of the wrong type.
        if (value.isUndefined() || value.isNull())
            return true;
        // Chosen at compile time: QString reads a text, and any other T reads a number.
        if constexpr (std::is_same_v<T, QString>) {
            if (!value.isString())
                return fail(QStringLiteral("\"%1\" is not a text").arg(key));
            *out = value.toString();
        } else {
            if (!value.isDouble())
                return fail(QStringLiteral("\"%1\" is not a number").arg(key));
            *out = value.toDouble();
        }
        return true;
    }

    // Fills `out` in the array's order. On failure it may hold the items read so far, which
    // fromJSON discards with the rest of the answer.
    bool elements(const QJsonValue& value, const QString& key, QList<PhotoLibraryElement::Ptr>* out)
    {
        if (!value.isArray())
            return fail(QStringLiteral("\"%1\" is not an array").arg(key));
        const QJsonArray array = value.toArray();
        out->reserve(array.size());
        for (const QJsonValue& item : array) {
            if (!item.isObject())
                return fail(QStringLiteral("an element of \"%1\" is not an object").arg(key));
            auto element = std::make_shared<PhotoLibraryElement>();
            // Recurses through element() into the item's own children, so one bad item at any
            // depth fails each level above it.
            if (!this->element(item.toObject(), element.get()))
                return false;
            out->append(std::move(element));
        }
        return true;
    }

    bool element(const QJsonObject& object, PhotoLibraryElement* out)
    {
        // The chain stops at the first failure, so a bad "name" is reported before a bad "kind",
        // "size" or "url".
        if (!requiredText(object, QStringLiteral("name"), &out->name) ||
            !requiredText(object, QStringLiteral("kind"), &out->kind) ||
            !optional(object, QStringLiteral("size"), &out->size) ||
            !optional(object, QStringLiteral("url"), &out->url))
            return false;
        // Absent or null children leave the list empty, which is how a photo normally reads; an
        // element's kind is not compared with its having children.
        const QJsonValue children = object.value(QStringLiteral("children"));
        if (children.isUndefined() || children.isNull())
            return true;
        return elements(children, QStringLiteral("children"), &out->children);
    }
};

} // namespace

std::optional<PhotoLibraryElements> PhotoLibraryElements::fromJSON(const QByteArray& body, Error* error)
{
    QJsonParseError parseError;
    const QJsonDocument document = JsonText::read(body, &parseError);
    Reader reader;
    PhotoLibraryElements answer;
    // True for a body that does not parse and also for valid JSON with another top level, such as
    // an array; the parse error tells the two apart.
    if (!document.isObject()) {
        reader.fail(parseError.error != QJsonParseError::NoError
                        ? QStringLiteral("The answer is not JSON: %1").arg(parseError.errorString())
                        : QStringLiteral("The answer is not a JSON object"));
    } else {
        const QJsonObject root = document.object();
        const QJsonValue top = root.value(QStringLiteral("responseElements"));
        // The elements are read before the two texts, and the texts only when the elements
        // succeeded. The results of these calls are not used: a failure shows in reader.problem.
        if (top.isUndefined())
            reader.fail(QStringLiteral("\"responseElements\" is missing"));
        else if (reader.elements(top, QStringLiteral("responseElements"), &answer.responseElements))
            reader.requiredText(root, QStringLiteral("tarvonelStatus"), &answer.tarvonelStatus) &&
                reader.requiredText(root, QStringLiteral("thumbnailsDirectoryName"), &answer.thumbnailsDirectoryName);
    }
    // The single test of success for every path above. A partly filled answer is dropped here, and
    // `error` may be null when the caller does not want the reason.
    if (!reader.problem.isEmpty()) {
        if (error)
            *error = Error::withDescription(ErrorDomain, 1, reader.problem);
        return std::nullopt;
    }
    return answer;
}

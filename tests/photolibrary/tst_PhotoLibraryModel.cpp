// The photo library's answer and its rules: what maps, what fails as a whole, the order
// of names, folders and photos, and the addresses built from it.
#include "QtPrinters.h"

#include "photolibrary/PhotoLibraryElement.h"
#include "photolibrary/PhotoLibraryNetwork.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

namespace {

// The default url serves the tests that look at names, counts or order and have no interest in the
// address.
QJsonObject photo(const QString& name, const QString& url = QStringLiteral("/img/lib/a.jpg"))
{
    return {{QStringLiteral("name"), name},
            {QStringLiteral("kind"), QStringLiteral("photo")},
            {QStringLiteral("url"), url}};
}

QJsonObject folder(const QString& name, const QJsonArray& children, const QString& kind = QStringLiteral("directory"))
{
    return {{QStringLiteral("name"), name}, {QStringLiteral("kind"), kind}, {QStringLiteral("children"), children}};
}

// Builds a complete, valid answer around the given elements. Tests of a missing or null top key
// parse this text back into an object and spoil one key, so that the rest stays valid.
QByteArray answer(const QJsonArray& top)
{
    return QJsonDocument(QJsonObject{{QStringLiteral("responseElements"), top},
                                     {QStringLiteral("tarvonelStatus"), QStringLiteral("OK")},
                                     {QStringLiteral("thumbnailsDirectoryName"), QStringLiteral("thumbs")}})
        .toJson();
}

std::optional<PhotoLibraryElements> map(const QByteArray& body, Error* error = nullptr)
{
    return PhotoLibraryElements::fromJSON(body, error);
}

// Keeps the order of the list, so a comparison checks the sorting as well as the content.
QStringList names(const QList<PhotoLibraryElement::Ptr>& elements)
{
    QStringList list;
    for (const auto& element : elements)
        list << element->name;
    return list;
}

} // namespace

TEST(PhotoLibraryModel, AnAnswerMapsWithItsTreeAndIgnoresUnknownKeys)
{
    QJsonObject extra = photo(QStringLiteral("sea.jpg"));
    extra.insert(QStringLiteral("size"), 1234);
    extra.insert(QStringLiteral("camera"), QStringLiteral("unknown key"));
    // Inside an element a null children or url is accepted and does not fail the answer, unlike
    // the null responseElements of the next test.
    extra.insert(QStringLiteral("children"), QJsonValue::Null);
    QJsonObject nullUrl = photo(QStringLiteral("b.jpg"));
    // Inserting under an existing key replaces its value, so the default url from photo() is gone.
    nullUrl.insert(QStringLiteral("url"), QJsonValue::Null);
    const auto elements = map(answer({folder(QStringLiteral("Sea"), {extra, nullUrl})}));
    ASSERT_TRUE(elements);
    EXPECT_EQ(elements->tarvonelStatus, u"OK");
    EXPECT_EQ(elements->thumbnailsDirectoryName, u"thumbs");
    ASSERT_EQ(elements->responseElements.size(), 1);
    const auto& sea = elements->responseElements.first();
    ASSERT_EQ(sea->children.size(), 2);
    EXPECT_EQ(sea->children.at(0)->size, 1234);
    EXPECT_EQ(sea->children.at(0)->url, u"/img/lib/a.jpg");
    // The null url arrives as an empty optional, not as an empty text.
    EXPECT_FALSE(sea->children.at(1)->url);
}

// There is no partial result: each faulty body must give neither elements nor a null error.
TEST(PhotoLibraryModel, AFaultAnywhereFailsTheWholeAnswer)
{
    // Each object below starts valid and gets exactly one fault, so a refusal can have no other
    // cause.
    QJsonObject noKind = photo(QStringLiteral("x.jpg"));
    noKind.remove(QStringLiteral("kind"));
    QJsonObject numberName = photo(QStringLiteral("x.jpg"));
    numberName.insert(QStringLiteral("name"), 12);
    QJsonObject numberUrl = photo(QStringLiteral("x.jpg"));
    numberUrl.insert(QStringLiteral("url"), 12);
    QJsonObject textSize = photo(QStringLiteral("x.jpg"));
    textSize.insert(QStringLiteral("size"), QStringLiteral("big"));
    // An answer with no elements, taken back from its JSON text so that single keys can be removed
    // or changed.
    QJsonObject noDirectoryName = QJsonDocument::fromJson(answer({})).object();
    noDirectoryName.remove(QStringLiteral("thumbnailsDirectoryName"));
    QJsonObject nullTop = QJsonDocument::fromJson(answer({})).object();
    nullTop.insert(QStringLiteral("responseElements"), QJsonValue::Null);

    // The faults lie in the body itself, in its top keys, or in an element. In the deep case the
    // single bad photo sits at A / B / x.jpg, two folders down, and still brings down the whole
    // answer.
    const std::pair<const char*, QByteArray> cases[] = {
        {"not JSON", "<html>busy</html>"},
        {"an array", "[]"},
        {"empty body", ""},
        {"no thumbnailsDirectoryName", QJsonDocument(noDirectoryName).toJson()},
        {"null responseElements", QJsonDocument(nullTop).toJson()},
        {"a deep element without kind", answer({folder(QStringLiteral("A"), {folder(QStringLiteral("B"), {noKind})})})},
        {"a number for a name", answer({numberName})},
        {"a number for a url", answer({numberUrl})},
        {"a text for a size", answer({textSize})},
        {"children not an array", answer({QJsonObject{{QStringLiteral("name"), QStringLiteral("A")},
                                                      {QStringLiteral("kind"), QStringLiteral("directory")},
                                                      {QStringLiteral("children"), QStringLiteral("none")}}})},
        {"an element that is not an object", answer({QStringLiteral("rose.jpg")})},
    };
    for (const auto& [name, body] : cases) {
        // A new Error for each body, so that one set by an earlier case cannot satisfy the check.
        Error error;
        EXPECT_FALSE(map(body, &error)) << name;
        EXPECT_FALSE(error.isNull()) << name;
    }
}

TEST(PhotoLibraryModel, FoldersArePickedByKindInAnyCase)
{
    // Case does not matter but the word does: "folder" is no folder, and neither is an element
    // with an empty kind.
    const std::pair<QString, bool> cases[] = {
        {QStringLiteral("directory"), true}, {QStringLiteral("DIRECTORY"), true}, {QStringLiteral("Directory"), true},
        {QStringLiteral("folder"), false},   {QStringLiteral("photo"), false},    {QString(), false},
    };
    for (const auto& [kind, isFolder] : cases) {
        PhotoLibraryElement element;
        element.kind = kind;
        EXPECT_EQ(element.isFolder(), isFolder) << kind.toStdString();
    }
}

TEST(PhotoLibraryModel, OnlyAFolderHoldingFoldersOpensAndPhotosCountDirectChildren)
{
    const auto elements = map(answer({
        folder(QStringLiteral("Mixed"),
               {photo(QStringLiteral("1.jpg")), folder(QStringLiteral("Sub"), {photo(QStringLiteral("s.jpg"))}),
                photo(QStringLiteral("2.jpg"))}),
        folder(QStringLiteral("Leaf"),
               {photo(QStringLiteral("1.jpg")), photo(QStringLiteral("2.jpg")), photo(QStringLiteral("3.jpg"))}),
        folder(QStringLiteral("Empty"), {}),
    }));
    ASSERT_TRUE(elements);
    // Indexes follow the answer's own order, since responseElements is not sorted. The references
    // point into elements, which has to stay alive while they are used.
    const auto& mixed = elements->responseElements.at(0);
    const auto& leaf = elements->responseElements.at(1);
    const auto& empty = elements->responseElements.at(2);
    EXPECT_TRUE(mixed->isExpandable());
    // Mixed holds 1.jpg, Sub and 2.jpg. The count is 2 because neither Sub nor the s.jpg inside it
    // is counted; Sub is what makes Mixed expandable.
    EXPECT_EQ(mixed->photosCount(), 2);
    EXPECT_FALSE(leaf->isExpandable());
    EXPECT_EQ(leaf->photosCount(), 3);
    // Being a folder is not enough to open: without a folder among its children it stays closed,
    // whether it holds photos or nothing.
    EXPECT_FALSE(empty->isExpandable());
    EXPECT_EQ(empty->photosCount(), 0);
    EXPECT_FALSE(leaf->children.first()->isExpandable());
}

TEST(PhotoLibraryModel, NamesSortCaseSensitivelyUpperCaseFirst)
{
    // The answer is given out of order at both levels, so neither sorted list can pass by merely
    // keeping what came.
    const auto elements =
        map(answer({folder(QStringLiteral("b"), {photo(QStringLiteral("b10.jpg")), photo(QStringLiteral("b9.jpg"))}),
                    folder(QStringLiteral("B"), {}), folder(QStringLiteral("a"), {})}));
    ASSERT_TRUE(elements);
    // Characters compare by their code: B is 66, a is 97 and b is 98, so B comes before a.
    EXPECT_EQ(names(elements->sortedElements()), (QStringList{"B", "a", "b"}));
    // No numeric ordering: "b10" before "b9".
    EXPECT_EQ(names(elements->sortedElements().last()->sortedChildren()), (QStringList{"b10.jpg", "b9.jpg"}));
    // The answer's own order is kept beside the sorted one.
    EXPECT_EQ(names(elements->responseElements), (QStringList{"b", "B", "a"}));
}

// The expected addresses are the bare domain given by the caller, an http scheme put before it,
// and the url's path without its img segments. In the second case both img segments go, not just
// the leading one.
TEST(PhotoLibraryModel, ThePhotoAddressDropsEveryImgSegmentAndIsEscaped)
{
    const std::pair<QString, QString> cases[] = {
        {QStringLiteral("/img/lib/flowers/rose.jpg"), QStringLiteral("http://img.shop.example/lib/flowers/rose.jpg")},
        {QStringLiteral("/img/lib/img/rose.jpg"), QStringLiteral("http://img.shop.example/lib/rose.jpg")},
        {QStringLiteral("/img/lib/red rose é.jpg"),
         QStringLiteral("http://img.shop.example/lib/red%20rose%20%C3%A9.jpg")},
    };
    for (const auto& [url, address] : cases) {
        PhotoLibraryElement element;
        // Name and kind stay unset: the address is built without them.
        element.url = url;
        // Escaping works on UTF-8 bytes: a space becomes %20, and é, which takes two bytes,
        // becomes %C3%A9.
        EXPECT_EQ(element.thumbnailUrl(QStringLiteral("img.shop.example")), address);
    }
}

// The characters &, = and # become %26, %3D and %23. Left as they are, "en&admin=1#x" would end
// the lang value early, add an admin key and start a fragment; escaped, it stays one value.
TEST(PhotoLibraryModel, TheLanguageIsAQueryValueOfItsOwn)
{
    EXPECT_EQ(PhotoLibraryNetwork::rootPath(QStringLiteral("fr")), u"images/images/library/?lang=fr");
    EXPECT_EQ(PhotoLibraryNetwork::rootPath(QStringLiteral("en&admin=1#x")),
              u"images/images/library/?lang=en%26admin%3D1%23x");
}

// Fuzz target of the API client's reading of the service's answers: the input's first
// line is the answer's content type, the rest its body. The body is decoded in the
// charset the type names (or the default one) and read as JSON; a JSON answer gives
// its code, and reads the same again once written back. An object answer, and each
// object inside it, then feeds the records the answers become (account, sign-in,
// licence, store, invoices, user credentials, sends' progress): a record read from an
// answer is written and read again unchanged. The body is also read as the answers
// that are not JSON objects of the API: the routing progress file, the events store's
// versions, and the news and update feeds (XML).
#include "account/Account.h"
#include "account/License.h"
#include "account/Login.h"
#include "account/Store.h"
#include "account/UserCredentials.h"
#include "api/APIClient.h"
#include "api/APIOperation.h"
#include "sending/RoutingProgressSend.h"
#include "shop/InvoiceRecords.h"
#include "ui/home/NewsFeed.h"
#include "ui/shell/SoftwareUpdater.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QVariantMap>

#include <cstddef>
#include <cstdint>

namespace {

void check(bool condition)
{
    if (!condition)
        __builtin_trap();
}

template <typename Record> void checkRecord(const QJsonObject& object)
{
    const std::optional<Record> record = Record::fromJson(object);
    if (!record)
        return;
    const QJsonObject written = record->toJsonObject();
    const std::optional<Record> reread = Record::fromJson(written);
    check(reread.has_value() && *reread == *record);
    check(Record::fromJson(record->toJson()).has_value());
}

void checkCredentials(const QJsonObject& object)
{
    const std::optional<UserCredentials> credentials = UserCredentials::fromJson(object);
    if (!credentials)
        return;
    const std::optional<UserCredentials> reread = UserCredentials::fromJson(credentials->toJson());
    check(reread.has_value() && reread->toJsonObject() == credentials->toJsonObject());
}

void checkSend(const QJsonObject& object)
{
    Error error;
    const std::optional<RoutingProgressSend> send = RoutingProgressSend::fromJsonObject(object, &error);
    check(send.has_value() || !error.isNull());
    if (!send)
        return;
    (void)send->state();
    const std::optional<RoutingProgressSend> reread = RoutingProgressSend::fromData(send->toJSONData(), &error);
    check(reread.has_value() && *reread == *send);
}

// The answers and files read as a whole text rather than as one record.
void checkDocuments(const QByteArray& body)
{
    Error error;
    if (const std::optional<RoutingProgress> progress = RoutingProgress::fromData(body, &error)) {
        const std::optional<RoutingProgress> reread = RoutingProgress::fromData(progress->toJSONData(), &error);
        check(reread.has_value() && reread->uid == progress->uid && reread->sends == progress->sends);
    }
    if (const std::optional<RoutingProgressResponse> response = RoutingProgressResponse::fromData(body, &error)) {
        for (const RoutingProgressSend& send : response->sends)
            checkSend(send.toJsonObject());
    }
    (void)RoutingProgressSplitWinnerResponse::fromData(body, &error);
    // The events store's versions, as its exchange reads them.
    (void)QJsonDocument::fromJson(body).object().toVariantMap();

    if (const std::optional<QList<NewsItem>> items = NewsFeed::parse(body)) {
        for (const NewsItem& item : *items)
            (void)NewsFeed::isOpenableLink(item.link);
    }
    const QString current = QStringLiteral("3.2.1");
    if (const std::optional<SoftwareUpdater::Update> update = SoftwareUpdater::newestUpdate(body, current)) {
        check(SoftwareUpdater::compareVersions(update->version, current) > 0);
        check(SoftwareUpdater::compareVersions(current, update->version) < 0);
        check(SoftwareUpdater::isAcceptedURL(update->page));
    }
}

// The records an object answer may become; the objects inside it (a licence's
// account, a list's items) are tried too, a few levels down.
void checkRecords(const QJsonValue& value, int depth)
{
    if (depth > 3)
        return;
    if (value.isArray()) {
        for (const QJsonValue& element : value.toArray())
            checkRecords(element, depth + 1);
        return;
    }
    if (!value.isObject())
        return;
    const QJsonObject object = value.toObject();
    checkRecord<Account>(object);
    checkRecord<Login>(object);
    checkRecord<License>(object);
    checkRecord<Store>(object);
    checkCredentials(object);
    checkSend(object);
    const QByteArray bytes = QJsonDocument(object).toJson(QJsonDocument::Compact);
    if (const std::optional<QList<InvoiceItem>> items = InvoiceRecords::itemsOfAnswer(bytes)) {
        for (const InvoiceItem& item : *items) {
            check(InvoiceRecords::isSafeFileNameComponent(item.uid));
            const std::optional<InvoiceItem> reread = InvoiceItem::fromJson(item.toJsonObject());
            check(reread.has_value() && reread->toJsonObject() == item.toJsonObject());
        }
        (void)InvoiceRecords::toJsonArray(*items);
    }
    for (const QJsonValue& inner : object)
        checkRecords(inner, depth + 1);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray input(reinterpret_cast<const char*>(data), qsizetype(size));
    const qsizetype lineEnd = input.indexOf('\n');
    APIOperation operation;
    operation.finished = true;
    operation.statusCode = 200;
    operation.contentType = lineEnd < 0 ? QByteArray() : input.left(lineEnd);
    operation.body = lineEnd < 0 ? input : input.mid(lineEnd + 1);

    checkDocuments(operation.body);

    const APIClient::JSON answer = APIClient::responseJSON(operation);
    (void)APIClient::answerCode(answer);
    if (!answer)
        return 0;
    // Written back as UTF-8 JSON, the answer reads as the same value.
    APIOperation again;
    again.finished = true;
    again.statusCode = 200;
    again.contentType = "application/json; charset=utf-8";
    again.body = QJsonDocument(QJsonArray{*answer}).toJson(QJsonDocument::Compact);
    again.body = again.body.mid(1, again.body.size() - 2);
    const APIClient::JSON reread = APIClient::responseJSON(again);
    check(reread.has_value() && *reread == *answer);
    check(APIClient::answerCode(reread) == APIClient::answerCode(answer));
    checkRecords(*answer, 0);
    return 0;
}

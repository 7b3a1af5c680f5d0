/*
 * Answers the shop's session and purchase requests and keeps two tables of its own: answered
 * purchases by key, and the refusals still to give. A purchase passes the session, the account,
 * the key's earlier answer, the card and a scripted refusal before its product is looked at, and
 * each of these can end it. What is bought is then written with its invoice in one transaction,
 * and the answer is stored under the key, if there is one, after that succeeds. The tables are
 * created before the routes that query them are added.
 */
#include "ShopRoutes.h"

#include "db/Database.h"
#include "model/AccountStore.h"
#include "model/LoginRecord.h"
#include "model/UserStore.h"
#include "server/HttpServer.h"
#include "server/ServiceCodes.h"
#include "server/ServiceContext.h"
#include "server/ServiceRequest.h"
#include "shop/InvoiceRoutes.h"

#include <QDateTime>
#include <QHttpServerRequest>
#include <QJsonArray>
#include <QJsonDocument>
#include <QUrlQuery>

namespace ShopRoutes {
namespace {

// Refusals made here share the InvalidRequest code, so a missing card (402) and an unknown pack
// (400) differ by status and message only.
ServiceReply refused(int status, const char* message)
{
    return ServiceReply::error(status, ServiceCode::InvalidRequest, QString::fromLatin1(message));
}

ServiceReply session(const ServiceRequest& request, ServiceContext& context)
{
    const QString token = QString::fromUtf8(request.header("token"));
    const UserStore users(context.database);
    // An absent token skips the lookup, and a session whose user is not found gets the same 401 as
    // an unknown token.
    const std::optional<QString> userId = token.isEmpty() ? std::nullopt : users.sessionUser(token);
    const std::optional<UserRow> user = userId ? users.findById(*userId) : std::nullopt;
    if (!user)
        return ServiceReply::error(401, ServiceCode::InvalidSession, QStringLiteral("Unknown session"));
    return ServiceReply::json(LoginRecord::build(context.database, *user, token));
}

// The credits stay valid a month or a year longer than they were, counted from now when
// they had lapsed.
QString movedValidity(const QJsonObject& details, const QString& validity, const QDateTime& now)
{
    QDateTime from =
        QDateTime::fromString(details.value(QStringLiteral("CreditsExpirationDate")).toString(), Qt::ISODate);
    // A missing or unreadable date counts as lapsed. On 1 March, one more month moves an expiry of
    // 10 March to 10 April, and one of 10 February to 1 April.
    if (!from.isValid() || from < now)
        from = now;
    // Any value but Year means a month here, so packOf must have checked the validity first. Qt
    // clips to the month's last day: 31 January becomes 28 or 29 February.
    const QDateTime until = validity == u"Year" ? from.addYears(1) : from.addMonths(1);
    return until.toUTC().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ssZ"));
}

// Tests script the card's refusal of the next purchases (the bank says no).
void prepareScriptedRefusals(Database& database)
{
    // The CHECK allows a single row, so one count serves all accounts.
    database.exec("CREATE TABLE IF NOT EXISTS standin_purchase_refusals (id INTEGER PRIMARY KEY CHECK (id = 1), "
                  "remaining INTEGER NOT NULL)");
}

bool takeScriptedRefusal(Database& database)
{
    // The WHERE clause keeps the count from falling below 0, and an empty table matches nothing,
    // so no refusal is given.
    Database::Statement take(database,
                             "UPDATE standin_purchase_refusals SET remaining = remaining - 1 WHERE remaining > 0");
    if (!take.run())
        return false;
    // changes() counts the rows of the connection's latest write, so nothing may be written
    // between the UPDATE and this SELECT. 1 means that a refusal was used up, 0 that none was
    // left.
    Database::Statement changed(database, "SELECT changes()");
    return changed.next() && changed.integer(0) > 0;
}

ServiceReply scriptRefusals(const ServiceRequest& request, ServiceContext& context)
{
    // A missing or non-numeric count reads as 0, which ends the scripted refusals. The new count
    // replaces what was left: 3 sent while 2 remain gives 3, not 5.
    const int count = request.jsonObject().value_or(QJsonObject()).value(QStringLiteral("count")).toInt();
    Database::Statement upsert(context.database,
                               "INSERT OR REPLACE INTO standin_purchase_refusals (id, remaining) VALUES (1, ?1)");
    upsert.bind(1, count);
    if (!upsert.run())
        return ServiceReply::error(500, ServiceCode::ServerError, QStringLiteral("Cannot script the refusals"));
    return ServiceReply::json({{QStringLiteral("Code"), ServiceCode::Ok}});
}

// A purchase names itself with an idempotency key: the same key answers the first
// answer again and charges nothing more.
void preparePurchaseKeys(Database& database)
{
    database.exec("CREATE TABLE IF NOT EXISTS purchase_keys (purchase_key TEXT PRIMARY KEY, account_id TEXT NOT "
                  "NULL, status INTEGER NOT NULL, answer TEXT NOT NULL, created_at TEXT NOT NULL)");
}

// Returns the stored answer with the account it was made for: a key is unique across accounts, so
// the caller has to compare the two.
std::optional<std::pair<QString, ServiceReply>> earlierPurchase(Database& database, const QString& key)
{
    Database::Statement statement(database,
                                  "SELECT account_id, status, answer FROM purchase_keys WHERE purchase_key = ?1");
    statement.bind(1, key);
    if (!statement.next())
        return std::nullopt;
    const QJsonObject answer = QJsonDocument::fromJson(statement.text(2).toUtf8()).object();
    return std::pair{statement.text(0), ServiceReply::json(answer)};
}

void rememberPurchase(Database& database, const QString& key, const QString& accountId, const QJsonObject& answer)
{
    // OR IGNORE keeps the first answer when the key is already stored. Only successful answers get
    // here, hence the fixed 200.
    Database::Statement statement(database, "INSERT OR IGNORE INTO purchase_keys (purchase_key, account_id, status, "
                                            "answer, created_at) VALUES (?1, ?2, 200, ?3, ?4)");
    statement.bind(1, key)
        .bind(2, accountId)
        .bind(3, QString::fromUtf8(QJsonDocument(answer).toJson(QJsonDocument::Compact)))
        .bind(4, ServiceValues::now());
    statement.run();
}

// The shop of the account's currency, empty when it has none.
QJsonObject shopOf(const AccountRow& account)
{
    // The first shop with the currency wins. Without one, the empty object leaves packOf no items,
    // and it finds no pack.
    for (const QJsonValue& shop : account.details.value(QStringLiteral("InAppShops")).toArray()) {
        if (shop.toObject().value(QStringLiteral("Currency")).toString() == account.currency)
            return shop.toObject();
    }
    return {};
}

// The pack the parameters name in the account's shop of its currency.
std::optional<QJsonObject> packOf(const AccountRow& account, const QUrlQuery& query)
{
    bool isIndex = false;
    // Step is an index into the shop's items, and Validity the field to take there: Step=1 with
    // Validity=Year gives the second item's Year object. An absent Step fails the conversion
    // instead of passing for 0.
    const int step = query.queryItemValue(QStringLiteral("Step")).toInt(&isIndex);
    const QString validity = query.queryItemValue(QStringLiteral("Validity"));
    if (!isIndex || (validity != u"Month" && validity != u"Year"))
        return std::nullopt;
    const QJsonArray items = shopOf(account).value(QStringLiteral("Items")).toArray();
    if (step < 0 || step >= items.size())
        return std::nullopt;
    const QJsonValue pack = items.at(step).toObject().value(validity);
    if (!pack.isObject())
        return std::nullopt;
    return pack.toObject();
}

// The price a priced offer is paid: with its tax when it has one.
double paidPrice(const QJsonObject& offer)
{
    // The order is the rule: the discounted price goes first, and Price counts only when neither
    // taxed price is a number. An offer with PriceInclTax 12 and Price 10 is paid 12.
    for (const char* key : {"DiscountPriceInclTax", "PriceInclTax", "Price"}) {
        const QJsonValue price = offer.value(QLatin1String(key));
        if (price.isDouble())
            return price.toDouble();
    }
    return 0;
}

// Every paid order is invoiced at once, numbered in the account's year.
bool invoice(Database& database, const AccountRow& account, double amount, const QDateTime& now)
{
    const int year = now.date().year();
    // Counts the year's invoices of all accounts, not of this one alone. Both callers run this
    // inside their transaction, along with the insert that uses the number.
    Database::Statement count(database, "SELECT COUNT(*) FROM invoices WHERE year = ?1");
    count.bind(1, year);
    const qint64 issued = count.next() ? count.integer(0) : 0;
    // With 11 invoices stored for 2025 the next is F2025-0012. Four digits are a minimum width:
    // after 9999 the number just grows longer.
    const QString number = QStringLiteral("F%1-%2").arg(year).arg(issued + 1, 4, 10, QLatin1Char('0'));
    // Without a label, the account's currency itself follows the amount, which is stored as text
    // with two decimals: 9.5 becomes 9.50.
    const QString label = shopOf(account).value(QStringLiteral("CurrencyLabel")).toString();
    const InvoiceRoutes::InvoiceRow row{
        number, now.toUTC().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ssZ")),
        QStringLiteral("%1 %2").arg(QString::number(amount, 'f', 2), label.isEmpty() ? account.currency : label),
        QStringLiteral("Card"), QStringLiteral("https://account.tarvonel.example/invoices/%1.pdf").arg(number)};
    return InvoiceRoutes::addInvoice(database, account.id, year, row);
}

ServiceReply purchase(const ServiceRequest& request, ServiceContext& context)
{
    const QJsonObject body = request.jsonObject().value_or(QJsonObject());
    const QString accountId = body.value(QStringLiteral("AccountID")).toString();
    AccountStore accounts(context.database);
    const std::optional<QString> user =
        accounts.sessionUserOfAccount(QString::fromUtf8(request.header("token")), accountId);
    if (!user)
        return ServiceReply::error(401, ServiceCode::InvalidSession, QStringLiteral("Unknown session"));
    std::optional<AccountRow> account = accounts.account(accountId);
    if (!account)
        return ServiceReply::error(401, ServiceCode::InvalidSession, QStringLiteral("Unknown account"));
    const QString key = QString::fromUtf8(request.header("Idempotency-Key")).trimmed();
    if (key.size() > 128)
        return refused(400, "The idempotency key is longer than 128 characters");
    if (!key.isEmpty()) {
        // Looked up before the card and the scripted refusals, so a repeated purchase needs no
        // card and uses up no refusal.
        if (std::optional<std::pair<QString, ServiceReply>> earlier = earlierPurchase(context.database, key)) {
            if (earlier->first != accountId)
                return refused(422, "The idempotency key names a purchase of another account");
            return std::move(earlier->second);
        }
    }
    // Both products answer through this after their transaction succeeds. Refusals and failures
    // bypass it, so the same key can be tried again after a refused card.
    const auto answered = [&](const QJsonObject& answer) {
        if (!key.isEmpty())
            rememberPurchase(context.database, key, accountId, answer);
        return ServiceReply::json(answer);
    };
    if (account->details.value(QStringLiteral("CreditCard")).toString().trimmed().isEmpty())
        return refused(402, "No card on file");
    // A purchase without a card ends above and leaves the scripted count alone, while one with an
    // unknown product still uses up a refusal.
    if (takeScriptedRefusal(context.database))
        return refused(402, "The card was refused");

    // Product, Step and Validity come from the URL's query; the account, the user and Nb come from
    // the JSON body.
    const QUrlQuery query(request.url);
    const QString product = query.queryItemValue(QStringLiteral("Product"));
    if (product == u"Credits") {
        if (body.value(QStringLiteral("UserID")).toString() != *user)
            return refused(403, "The purchase is not the session user's");
        const std::optional<QJsonObject> pack = packOf(*account, query);
        if (!pack)
            return refused(400, "Unknown pack");
        const qint64 credits = qint64(pack->value(QStringLiteral("Credits")).toDouble());
        const QDateTime now = QDateTime::currentDateTimeUtc();
        const QString validUntil =
            movedValidity(account->details, query.queryItemValue(QStringLiteral("Validity")), now);
        // Changes the row in memory only: nothing is stored until setDetails runs in the
        // transaction.
        account->details.insert(QStringLiteral("CreditsExpirationDate"), validUntil);
        // The offer tab's "last purchase" reads the credits of this one.
        account->details.insert(QStringLiteral("InitialCredits"), credits);
        // The chain stops at the first step that fails and hands false to the transaction: the
        // credits, their new expiry and the invoice belong together.
        const bool bought = context.database.transaction([&] {
            return accounts.addCredits(*user, accountId, credits) && accounts.setDetails(accountId, account->details) &&
                   invoice(context.database, *account, paidPrice(*pack), now);
        });
        if (!bought)
            return ServiceReply::error(500, ServiceCode::ServerError, QStringLiteral("Cannot add the credits"));
        return answered({{QStringLiteral("Code"), ServiceCode::Ok},
                         {QStringLiteral("Credits"), credits},
                         {QStringLiteral("CreditsExpirationDate"), validUntil}});
    }
    if (product == u"Domain") {
        bool isNumber = false;
        // Nb is read as a JSON string: "3" passes, while the number 3 reads as an empty string and
        // is refused.
        const int count = body.value(QStringLiteral("Nb")).toString().toInt(&isNumber);
        if (!isNumber || count < 1 || count > 10)
            return refused(400, "Nb must be from 1 to 10");
        // An account without domain credits reads as 0, so buying 3 stores 3.
        const qint64 held = account->details.value(QStringLiteral("DomainCredits")).toInteger();
        account->details.insert(QStringLiteral("DomainCredits"), held + count);
        // The offer's price is for one: 3 at 12.50 are invoiced as 37.50.
        const double price = paidPrice(shopOf(*account).value(QStringLiteral("Domain")).toObject()) * count;
        const bool bought = context.database.transaction([&] {
            return accounts.setDetails(accountId, account->details) &&
                   invoice(context.database, *account, price, QDateTime::currentDateTimeUtc());
        });
        if (!bought)
            return ServiceReply::error(500, ServiceCode::ServerError, QStringLiteral("Cannot add the credits"));
        return answered({{QStringLiteral("Code"), ServiceCode::Ok}});
    }
    return refused(400, "Unknown product");
}

} // namespace

void registerRoutes(HttpServer& server, ServiceContext& context)
{
    // Existing tables are left as they are, so keys and refusals already in the database still
    // count.
    preparePurchaseKeys(context.database);
    prepareScriptedRefusals(context.database);
    using Method = QHttpServerRequest::Method;
    server.addRoute(Method::Post, QStringLiteral("/users/session"),
                    [&context](const ServiceRequest& request) { return session(request, context); });
    server.addRoute(Method::Post, QStringLiteral("/users/purchase"),
                    [&context](const ServiceRequest& request) { return purchase(request, context); });
    server.addRoute(Method::Post, QStringLiteral("/standin/users/purchase/refusals"),
                    [&context](const ServiceRequest& request) { return scriptRefusals(request, context); });
}

} // namespace ShopRoutes

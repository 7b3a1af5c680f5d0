// The purchase request as it leaves the application: each purchase names itself with an
// idempotency key that a second sending of the same order keeps.
#include "EventLoopWait.h"
#include "RecordingServer.h"

#include "api/APIHttpClient.h"
#include "shop/ShopPurchase.h"

#include <gtest/gtest.h>

TEST(PurchaseRequest, CarriesItsIdempotencyKeyAndKeepsItWhenSentAgain)
{
    RecordingServer server;
    const APIHttpClient users(server.baseURL());
    ShopPurchase::Order order;
    order.accountID = QStringLiteral("acc");
    order.userID = QStringLiteral("user");
    order.oneclickParams = QStringLiteral("Product=Credits&Step=0&Validity=Month");
    ASSERT_FALSE(order.idempotencyKey.isEmpty());
    EXPECT_NE(order.idempotencyKey, ShopPurchase::Order().idempotencyKey) << "each order has its own key";

    int answers = 0;
    for (int i = 0; i < 2; ++i)
        ShopPurchase::send(users, order, [&answers](const std::optional<ServiceFailure>&) { ++answers; });
    ASSERT_TRUE(waitUntil([&] { return answers == 2; }, 30000));
    ASSERT_EQ(server.requests().size(), 2);
    for (const RecordingServer::Request& request : server.requests()) {
        EXPECT_EQ(request.path, QStringLiteral("/users/purchase"));
        EXPECT_EQ(request.header("Idempotency-Key"), order.idempotencyKey.toUtf8());
        EXPECT_TRUE(request.header("Content-Type").startsWith("application/json"));
    }
}

// GoogleTest entry point for tests that need a Qt application object: the tests
// run on the application's (main) thread, so main-thread hops can be exercised.
#include <QCoreApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

// tarvonel-driven: the application with the interface driver the walk tests drive it
// through ("--ui-driver <socket name>"). Built with the tests only, never shipped.
#include "app/ApplicationMain.h"
#include "app/UiDriver.h"

#include <QStringList>

int main(int argc, char** argv)
{
    return runApplication(argc, argv, [](const QStringList& arguments) -> std::shared_ptr<void> {
        const qsizetype at = arguments.indexOf(QStringLiteral("--ui-driver"));
        if (at < 0 || at + 1 >= arguments.size())
            return nullptr;
        auto driver = std::make_shared<UiDriver>();
        driver->listen(arguments.at(at + 1));
        return driver;
    });
}

// A program that opens the table of lists of the account named by its argument and ends
// at once, while the table's counts are being settled in the background: the end of a
// process must wait for that work, or stop it, before the static objects it reads go.
#include "ui/lists/ListsTableModel.h"

#include <QApplication>
#include <QTimeZone>

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    if (argc < 2)
        return 2;
    ListsTableModel model(QString::fromLocal8Bit(argv[1]), QTimeZone(QByteArrayLiteral("UTC")));
    // The lists are read on a worker: the program ends as soon as they are shown, their
    // counts still settling.
    int result = 3;
    QObject::connect(&model, &ListsTableModel::rowsRead, &application, [&] {
        result = model.rowCount() > 0 ? 0 : 3;
        application.quit();
    });
    model.load();
    application.exec();
    return result;
}

#pragma once

#include <QObject>

class QCoreApplication;
class QFileDialog;

// Qt's own file dialogs give their list's columns widths made for English titles: in
// French "Dernière modification" would be cut. Watching the application, each file
// dialog that shows has every column widened to the whole of its title and cells.
class FileDialogColumns : public QObject
{
public:
    // Watches every window of the application from now on (once; later calls do nothing).
    static void install(QCoreApplication* application);
    // Widens the dialog's columns whose titles or cells do not fit; narrows none.
    static void fit(QFileDialog* dialog);
    // Fits the columns again as the dialog's rows are read.
    static void followRows(QFileDialog* dialog);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    using QObject::QObject;
};

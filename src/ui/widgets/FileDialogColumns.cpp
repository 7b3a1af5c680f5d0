/*
 * Widens the header sections of Qt's file dialogs where a title or cell would be cut. One watcher,
 * owned by the application, filters its events. A dialog's Show event fits the columns at once,
 * then ties further fits to the dialog's file system model, whose rows can arrive later. The
 * widths are measured with the style and font in use.
 */
#include "FileDialogColumns.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QStyle>
#include <QStyleOptionHeader>
#include <QTimer>
#include <QTreeView>

void FileDialogColumns::install(QCoreApplication* application)
{
    // The object name marks the watcher among the application's direct children; without it a
    // second call would install a second filter.
    static const QString Name = QStringLiteral("tarvonelFileDialogColumns");
    if (!application || application->findChild<FileDialogColumns*>(Name, Qt::FindDirectChildrenOnly))
        return;
    auto* watcher = new FileDialogColumns(application);
    watcher->setObjectName(Name);
    application->installEventFilter(watcher);
}

void FileDialogColumns::fit(QFileDialog* dialog)
{
    if (!dialog)
        return;
    for (const QTreeView* tree : dialog->findChildren<QTreeView*>()) {
        QHeaderView* header = tree->header();
        const QAbstractItemModel* model = header ? header->model() : nullptr;
        if (!model)
            continue;
        for (int logical = 0; logical < header->count(); ++logical) {
            const QString text = model->headerData(logical, Qt::Horizontal, Qt::DisplayRole).toString();
            if (text.isEmpty() || header->isSectionHidden(logical))
                continue;
            // The room the style leaves the title in its section, sort mark included.
            QStyleOptionHeader option;
            option.initFrom(header);
            option.rect = QRect(0, 0, header->sectionSize(logical), header->height());
            option.section = logical;
            option.text = text;
            option.sortIndicator = QStyleOptionHeader::SortDown;
            const int room = header->style()->subElementRect(QStyle::SE_HeaderLabel, &option, header).width();
            const int needed = header->fontMetrics().size(0, text).width() + 2;
            // The section grows by just what is lacking: with a section of 100, room for 80 and 95
            // needed, it becomes 115.
            if (needed > room)
                header->resizeSection(logical, header->sectionSize(logical) + needed - room);
            // The size, type and date of the rows read so far whole as well (the name
            // column takes what is left).
            if (logical > 0) {
                // The cast is needed because QTreeView makes sizeHintForColumn protected while
                // QAbstractItemView has it public; the virtual call still reaches the tree's own
                // measure.
                const int contents = static_cast<const QAbstractItemView*>(tree)->sizeHintForColumn(logical);
                if (contents > header->sectionSize(logical))
                    header->resizeSection(logical, contents);
            }
        }
    }
}

void FileDialogColumns::followRows(QFileDialog* dialog)
{
    auto* files = dialog ? dialog->findChild<QFileSystemModel*>() : nullptr;
    if (!files || files->property("tarvonelColumnsFollowed").toBool())
        return;
    // The mark stays on the model, so a dialog shown again does not get a second timer and second
    // connections.
    files->setProperty("tarvonelColumnsFollowed", true);
    // Rows and their sizes and dates come from the model's own thread, after the show;
    // one fit per turn of the event loop.
    auto* pending = new QTimer(dialog);
    pending->setSingleShot(true);
    pending->setInterval(0);
    QObject::connect(pending, &QTimer::timeout, dialog, [dialog] { fit(dialog); });
    QObject::connect(files, &QFileSystemModel::directoryLoaded, pending, qOverload<>(&QTimer::start));
    QObject::connect(files, &QAbstractItemModel::dataChanged, pending, qOverload<>(&QTimer::start));
}

bool FileDialogColumns::eventFilter(QObject* watched, QEvent* event)
{
    // The application's filter sees the events of all its objects, so the cheap type test comes
    // before the cast. The event is passed on, never swallowed.
    if (event->type() == QEvent::Show) {
        if (auto* dialog = qobject_cast<QFileDialog*>(watched)) {
            fit(dialog);
            followRows(dialog);
        }
    }
    return QObject::eventFilter(watched, event);
}

#include "FileDialogColumns.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFileDialog>
#include <QHeaderView>
#include <QStyle>
#include <QStyleOptionHeader>
#include <QTreeView>

void FileDialogColumns::install(QCoreApplication* application)
{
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
            if (needed > room)
                header->resizeSection(logical, header->sectionSize(logical) + needed - room);
        }
    }
}

bool FileDialogColumns::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Show) {
        if (auto* dialog = qobject_cast<QFileDialog*>(watched))
            fit(dialog);
    }
    return QObject::eventFilter(watched, event);
}

/*
 * Serves the palette's rows from a list filled once in the constructor, while the pictures follow
 * from a background task. That task works on its own copy of the modules and returns to the main
 * thread to store its images, so m_items is only changed there. The hovered row decides which of
 * an item's two pictures data() returns. A module's title is the code that both CodeRole and the
 * drag data carry.
 */
#include "ModulePaletteModel.h"

#include "core/Dispatch.h"
#include "core/LivePointer.h"
#include "core/Strings.h"

#include <QCursor>
#include <QGuiApplication>

namespace {

const QString kText = QStringLiteral("text/plain");

} // namespace

ModuleDragData::ModuleDragData(QString code)
    : m_code(std::move(code))
{
}

bool ModuleDragData::hasFormat(const QString& mimeType) const
{
    return mimeType == kText;
}

QStringList ModuleDragData::formats() const
{
    return {kText};
}

// The format stays announced wherever the pointer is; outside the application's windows it is the
// data itself that comes back empty.
QVariant ModuleDragData::retrieveData(const QString& mimeType, QMetaType) const
{
    if (mimeType != kText)
        return {};
    // Another application asks while the pointer is over one of its windows.
    if (!QGuiApplication::topLevelAt(QCursor::pos()))
        return {};
    return m_code;
}

ModulePaletteModel::ModulePaletteModel(QObject* parent)
    : QAbstractListModel(parent)
{
    const QList<TarvonelModule> modules = TarvonelModule::getModuleCollection();
    for (const TarvonelModule& module : modules)
        m_items.append({module, QImage(), QImage()});
    // The thumbnails are decoded off the window's thread: the rows are there at once,
    // their pictures as soon as they are in.
    const LivePointer<ModulePaletteModel> self(this);
    runInBackground([self, modules] {
        QList<std::pair<QImage, QImage>> thumbnails;
        // One pair is added per module even when a picture cannot be decoded (a null image), which
        // keeps the pairs in step with the rows.
        for (const TarvonelModule& module : modules)
            thumbnails.append({QImage::fromData(module.vignette()), QImage::fromData(module.vignette_on())});
        runOnMainThreadAsync([self, thumbnails] {
            // Tested on the main thread before anything is stored, since the model may have been
            // destroyed during the decoding.
            if (!self)
                return;
            for (qsizetype row = 0; row < thumbnails.size() && row < self->m_items.size(); ++row) {
                self->m_items[row].normal = thumbnails[row].first;
                self->m_items[row].highlighted = thumbnails[row].second;
            }
            // Set before the signals, so that their receivers already find hasThumbnails() true.
            // With no rows there is no range to announce, but thumbnailsDecoded() is still
            // emitted.
            self->m_thumbnailsIn = true;
            if (!self->m_items.isEmpty())
                emit self->dataChanged(self->index(0), self->index(int(self->m_items.size()) - 1),
                                       {Qt::DecorationRole});
            emit self->thumbnailsDecoded();
        });
    });
}

int ModulePaletteModel::rowCount(const QModelIndex& parent) const
{
    // A flat list: items have no children.
    return parent.isValid() ? 0 : int(m_items.size());
}

QVariant ModulePaletteModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_items.size())
        return {};
    const Item& item = m_items.at(index.row());
    switch (role) {
    case Qt::DecorationRole:
        return index.row() == m_hovered ? item.highlighted : item.normal;
    case Qt::ToolTipRole:
    case Qt::AccessibleTextRole:
        return item.module.tooltipKey().isEmpty() ? QString() : Strings::text(item.module.tooltipKey());
    case CodeRole:
        return item.module.title();
    // This includes the display role, so the view has no text to draw with a thumbnail.
    default:
        return {};
    }
}

Qt::ItemFlags ModulePaletteModel::flags(const QModelIndex& index) const
{
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsDragEnabled : Qt::NoItemFlags;
}

QStringList ModulePaletteModel::mimeTypes() const
{
    return {kText};
}

QMimeData* ModulePaletteModel::mimeData(const QModelIndexList& indexes) const
{
    // Only the first index counts. The caller owns the returned object, and gets null for an empty
    // list or a row out of range.
    if (indexes.isEmpty() || !indexes.first().isValid() || indexes.first().row() >= m_items.size())
        return nullptr;
    return new ModuleDragData(m_items.at(indexes.first().row()).module.title());
}

Qt::DropActions ModulePaletteModel::supportedDragActions() const
{
    return Qt::CopyAction;
}

QImage ModulePaletteModel::thumbnail(int row, bool highlighted) const
{
    // A null image also comes back for a valid row whose picture is not decoded yet.
    if (row < 0 || row >= m_items.size())
        return {};
    return highlighted ? m_items.at(row).highlighted : m_items.at(row).normal;
}

void ModulePaletteModel::setHoveredRow(int row)
{
    if (row == m_hovered)
        return;
    const int previous = m_hovered;
    // Changed before the signals, because data() compares rows with it when the views ask again.
    m_hovered = row;
    // Only the two rows concerned are repainted: going from 2 to 5 announces 2 and 5, going from
    // -1 to 3 announces 3 alone.
    for (const int changed : {previous, row})
        if (changed >= 0 && changed < m_items.size())
            emit dataChanged(index(changed), index(changed), {Qt::DecorationRole});
}

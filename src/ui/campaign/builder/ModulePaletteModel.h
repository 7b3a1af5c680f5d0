#pragma once

#include "campaignmanager/TarvonelModule.h"

#include <QAbstractListModel>
#include <QImage>
#include <QList>
#include <QMimeData>

// A module type's code on its way from the palette to the builder's document: plain
// text, given only while the pointer is over a window of the application, so that a
// drag out of it offers nothing.
class ModuleDragData : public QMimeData
{
    Q_OBJECT

public:
    explicit ModuleDragData(QString code);
    const QString& code() const { return m_code; }

    bool hasFormat(const QString& mimeType) const override;
    QStringList formats() const override;

protected:
    QVariant retrieveData(const QString& mimeType, QMetaType type) const override;

private:
    QString m_code;
};

// The module palette's items: one per module type, in palette order, with its
// thumbnail (the highlighted one under the pointer), its tooltip and its code. Items
// drag their code; nothing drops on the palette.
class ModulePaletteModel : public QAbstractListModel
{
    Q_OBJECT

public:
    enum Role
    {
        CodeRole = Qt::UserRole + 1
    };

    explicit ModulePaletteModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QStringList mimeTypes() const override;
    QMimeData* mimeData(const QModelIndexList& indexes) const override;
    Qt::DropActions supportedDragActions() const override;

    const TarvonelModule& module(int row) const { return m_items.at(row).module; }
    QImage thumbnail(int row, bool highlighted) const;
    // The item under the pointer shows its highlighted thumbnail; -1 for none.
    void setHoveredRow(int row);
    int hoveredRow() const { return m_hovered; }
    // Whether the thumbnails, decoded in the background, are in.
    bool hasThumbnails() const { return m_thumbnailsIn; }

signals:
    void thumbnailsDecoded();

private:
    struct Item
    {
        TarvonelModule module;
        QImage normal;
        QImage highlighted;
    };
    QList<Item> m_items;
    int m_hovered = -1;
    bool m_thumbnailsIn = false;
};

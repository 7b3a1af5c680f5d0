#pragma once

#include "campaignmanager/Structures.h"

#include <QList>
#include <QSet>

#include <memory>

class CampaignManager;

// The structures gallery and its preview without widgets: the structures read once from
// the structures file, each thumbnail asked for once, the preview's steps through the
// list (round at both ends) and the deployments into a send's builder folder. GUI thread
// only.
class StructuresGalleryModel
{
public:
    enum class Step
    {
        First,
        Previous,
        Next,
        Last
    };

    // The structures of the structures file (none when it cannot be read).
    StructuresGalleryModel();
    explicit StructuresGalleryModel(QList<Struct> structures);

    const QList<Struct>& structures() const { return m_structures; }
    // True the first time an item asks for its thumbnail, false afterwards.
    bool needToSetImage(int index);

    // The structure a step leads to from `current`: before the first comes the last,
    // after the last the first.
    static int stepped(int current, int count, Step step);

    // The structure (none: the empty starting document) becomes the send's builder
    // document; with `copySettings` the send's design settings become the structure's
    // (the defaults without a structure). The empty document also replaces any document
    // the send had. False (logged) when the files could not be written.
    static bool deploy(const Struct* structure, CampaignManager& campaign, bool isSendA, bool copySettings);

private:
    QList<Struct> m_structures;
    QSet<int> m_imageAsked;
};

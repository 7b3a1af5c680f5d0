#pragma once

#include "campaignmanager/Structures.h"

#include <QList>
#include <QSet>

#include <functional>
#include <memory>
#include <optional>

class CampaignManager;

// The structures gallery and its preview without widgets: the structures read once from
// the structures file, each thumbnail asked for once, the preview's steps through the
// list (round at both ends) and the deployments into a send's builder folder. Called on
// the GUI thread; the deployments write in the background.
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
    // the send had. The folder and the Link rows are written in the background, on a copy
    // of the send's row; back on the GUI thread the design settings change, then `done`
    // gets whether the files were written (a failure is logged). The work holds the
    // campaign and its own copy of the structure: it ends when its screen is gone, and
    // counts as a write of the send's message meanwhile.
    using Deployed = std::function<void(bool deployed)>;
    static void deploy(std::optional<Struct> structure, std::shared_ptr<CampaignManager> campaign, bool isSendA,
                       bool copySettings, Deployed done);

private:
    QList<Struct> m_structures;
    QSet<int> m_imageAsked;
};

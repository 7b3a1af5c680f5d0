#pragma once

#include "BuilderModules.h"
#include "campaigns/BuilderModuleObjects.h"
#include "core/LivePointer.h"
#include "html/HTMLManagerEditor.h"

#include <QObject>
#include <QString>

#include <functional>
#include <optional>

class BuilderWebView;
class ModelingData;
class QJsonArray;
class QJsonValue;
class TarvonelModule;

// What the user does to the builder document with the mouse, over its web view: drops
// of module types from the palette (a layout code) and of existing modules (an element
// identifier), moves up and down, duplicates and deletions of modules, and the
// web-copy header and unsubscribe footer. The drop position under a drag is the page's
// own work; the page tells the drop, which this object turns into a new module or a
// move. Files and rows (images, Object, Image and Link rows) follow the module.
//
// Each operation calls `done` once the page has answered (never from inside the call).
// Asking the user first (deleting) is the caller's.
class BuilderDocumentOperations : public QObject
{
    Q_OBJECT

public:
    // Works on the view's document; a child of the view.
    explicit BuilderDocumentOperations(BuilderWebView* view);

    // Modelling a template: its images and rows are those of the template's working copy.
    void setModelingData(ModelingData* data) { m_modeling = data; }
    // Drops are honoured only while enabled (on by default); off, a drag over the page
    // offers no operation.
    void setDropEnabled(bool enabled);

    // A drop of a text before the module `beforeModuleId` (at the end without it): a
    // module type's code adds a module, an element of a module moves that module;
    // anything else is logged and changes nothing. `done` tells whether the document
    // changed.
    void dropText(const QString& text, const QString& beforeModuleId, std::function<void(bool changed)> done = {});
    // A new module of the type; `done` gets its element identifier, empty with the
    // error's message when it could not be made (its template missing or unreadable:
    // the document stays as it was).
    using Added = std::function<void(const QString& moduleId, const QString& error)>;
    void addModule(const TarvonelModule& module, const QString& beforeModuleId, Added done = {});
    // Moves the module that holds the element; false when no module holds it.
    void moveModule(const QString& elementId, const QString& beforeModuleId, std::function<void(bool)> done = {});
    // One place up or down; the first stays first and the last stays last.
    void upModule(const QString& moduleId, std::function<void(bool)> done = {});
    void downModule(const QString& moduleId, std::function<void(bool)> done = {});
    // A copy just before the module, with copies of its images and links; `done` gets
    // the copy's identifier, empty when nothing was copied.
    void duplicateModule(const QString& moduleId, std::function<void(const QString& copyId)> done = {});
    // Deletes the module with its images, their files and rows and its Link rows; the
    // drop placeholder comes back with the last one.
    void deleteModule(const QString& moduleId, std::function<void(bool deleted)> done = {});
    void numberOfModule(std::function<void(int)> done) const;

    // Whether the web-copy header or the unsubscribe footer is shown (a document
    // without the block reads as shown).
    void headerIsVisible(std::function<void(bool)> done) const;
    void footerIsVisible(std::function<void(bool)> done) const;
    // Shows the block with a new link (in the colour, "#RRGGBB", when one is given) and,
    // in a campaign, its Link row; or hides it, empty (the old link's row stays).
    void setHeaderVisible(bool visible, const QString& colour = {}, std::function<void()> done = {});
    void setFooterVisible(bool visible, const QString& colour = {}, std::function<void()> done = {});

signals:
    // Saving as a template makes sense (a module was added) or not (the last one went).
    void enableSaveTemplate(bool enabled);
    // A module was added: the campaign's content is valid.
    void didValidity(bool valid);
    // A social module was added and wants its links; another added module wants its
    // images copied into the message.
    void didAddSocialModuleWithNode(const QString& moduleId);
    void initAndCopyImages(const QString& moduleId);
    // A module was deleted: the panels go back to the general one.
    void didMakeSomethingThatRequiresGoingToInitial();
    // The modules changed place or number: the hover zones are to be rebuilt.
    void modulesChanged();
    // A module the person dropped from the palette, or duplicated, is in the document
    // with its colours: deleting it takes the whole change back.
    void moduleMade(const QString& moduleId);

private:
    void pageChanged(const QJsonValue& detail);
    // Where a module's files and rows are done: the campaign's builder row queue, or
    // the working copy's row queue while a template is modelled.
    BuilderModules::RowRunner rowRunner() const;
    // The header's or footer's new link gets its row on the campaign's queue, then the
    // block shows; rows of links the block lost go on the same queue.
    void setBlock(bool header, bool visible, const QString& colour, std::function<void()> done);
    // The block in the page with that link (a new one when none is given).
    void showBlock(bool header, bool visible, const QString& colour, std::optional<HTMLManager::HeaderFooterLink> made,
                   std::function<void()> done);
    void afterChange(std::function<void()> next = {});
    // Calls the page function, then tells that the modules changed; `done` gets its answer.
    void callThenChanged(const QString& function, const QJsonArray& arguments, std::function<void(bool)> done);
    void blockShown(const QString& blockId, std::function<void(bool)> done) const;

    // Null once the view is being destroyed: its page answers pending calls from there.
    LivePointer<BuilderWebView> m_view;
    ModelingData* m_modeling = nullptr;
    bool m_dropEnabled = true;
};

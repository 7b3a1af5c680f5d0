#pragma once

#include "core/Error.h"

#include <QObject>
#include <QString>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>

class CampaignContentEntity;
class CampaignManager;
class CampaignSendEntity;

// What the creation mode page does for one send (A or B) of the campaign in edition,
// without its widgets: the roads that start the send's HTML message (a local file, a
// fetched page, pasted HTML, the builder, the code editor), the question asked first
// when the send has a message already, and the editor each road leaves for.
// A campaign that is no longer a draft is read-only: every road refuses and nothing is
// written. The message is written on the campaign's row queue, one road at a time; the
// road's continuation runs on the GUI thread. GUI thread.
class MessEditModeModel : public QObject
{
    Q_OBJECT

public:
    enum class Road
    {
        LocalFile = 0,
        WebPage = 1,
        PastedHtml = 2,
        Builder = 3,
        CodeEditor = 4
    };

    // The empty page stored for pasted HTML; the code editor selects it all.
    static const QString& emptyPage();

    MessEditModeModel(std::shared_ptr<CampaignManager> campaign, bool isSendA, QObject* parent = nullptr);

    bool isEditable() const;
    // Whether the send has a message already (builder or code editor): the roads ask
    // before replacing it.
    bool htmlExists() const;
    // The ShownPages flag of the send's HTML page, where every road but the templates ends.
    qint64 htmlPageFlag() const;
    // Whether the account has saved templates of its own (those in the recycle bin
    // count): the templates menu then offers them.
    bool hasSavedTemplates() const;

    // A road's end, on the GUI thread: whether the message was written, and why not
    // (the send's message is then as it was).
    using Done = std::function<void(bool written, const Error& error)>;

    // The roads once agreed. Each answers false at once, and nothing follows, when it is
    // refused: a read-only campaign, or another road still writing. Otherwise `done`
    // follows (at once for an empty fetched page). A file is read and cleaned off the
    // GUI thread.
    bool importLocalFile(const QString& path, Done done);
    bool importWebPage(const QString& html, const QUrl& baseUrl, Done done);
    bool pasteHtml(Done done);
    // A new builder message: with `replacing`, the builder file of the send goes, so
    // that the HTML page starts one from the structures gallery.
    bool startBuilder(bool replacing, Done done);
    // The code editor on the send's current code-editor HTML, kept as it is.
    bool startCodeEditor(Done done);
    // A road is writing the message.
    bool isWriting() const { return m_writing; }

    std::shared_ptr<CampaignSendEntity> send() const;
    std::shared_ptr<CampaignContentEntity> htmlContent() const;

private:
    // Makes the code editor's HTML, on the queue; none (and `error`) when it cannot.
    using Produce = std::function<std::optional<QString>(Error* error)>;
    // Writes the editor the send's message now uses, then the HTML when `produce` gives
    // one, or removes the builder's file when `cleanBuilderFile`; on the queue.
    bool writeMessage(qint64 editor, Produce produce, bool cleanBuilderFile, Done done);

    std::weak_ptr<CampaignManager> m_campaign;
    bool m_isSendA;
    bool m_writing = false;
};

#pragma once

#include "core/Error.h"

#include <QObject>
#include <QString>
#include <QUrl>

#include <memory>

class CampaignContentEntity;
class CampaignManager;
class CampaignSendEntity;

// What the creation mode page does for one send (A or B) of the campaign in edition,
// without its widgets: the roads that start the send's HTML message (a local file, a
// fetched page, pasted HTML, the builder, the code editor), the question asked first
// when the send has a message already, and the editor each road leaves for.
// A campaign that is no longer a draft is read-only: every road refuses and nothing is
// written. GUI thread.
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

    // The roads once agreed. False (and `error`) when nothing was written: the send's
    // message is then as it was.
    bool importLocalFile(const QString& path, Error* error = nullptr);
    bool importWebPage(const QString& html, const QUrl& baseUrl, Error* error = nullptr);
    bool pasteHtml(Error* error = nullptr);
    // A new builder message: with `replacing`, the builder file of the send goes, so
    // that the HTML page starts one from the structures gallery.
    bool startBuilder(bool replacing);
    // The code editor on the send's current code-editor HTML, kept as it is.
    bool startCodeEditor();

    std::shared_ptr<CampaignSendEntity> send() const;
    std::shared_ptr<CampaignContentEntity> htmlContent() const;

private:
    bool setEditorUsed(qint64 editor);
    bool storeCodeEditorHtml(const QString& html, Error* error);
    // Deletes the file of the editor the content names (0 the builder's, 1 or 2 the
    // code editor's).
    void cleanHtml();

    std::weak_ptr<CampaignManager> m_campaign;
    bool m_isSendA;
};

#pragma once

#include "html/FieldMergeTag.h"
#include "html/LinkMergeTag.h"
#include "html/TextEditorText.h"

#include <QHash>
#include <QPointer>
#include <QTextEdit>

class QListWidget;
class QTextCursor;
class QVMenu;

// The editing surface of a message's text version: field text as "((caption))", other
// links as their readable address carrying their tag, unsubscribe and web-copy links as
// one-character tokens drawn "[ kind ]" with a settings icon whose last 15 points open
// the link's settings. Its own context menu inserts fields, links and symbols. Copy and
// drag carry the stored text in a private type; drops come from inside the application
// only, and outside text is pasted plain. The document is the only copy of the content.
class TextEditorTextView : public QTextEdit
{
    Q_OBJECT

public:
    static constexpr int kTokenObjectType = QTextFormat::UserObject + 7;
    static constexpr int kTokenFileName = QTextFormat::UserProperty + 1;
    static constexpr int kTokenKind = QTextFormat::UserProperty + 2;
    static constexpr int kHotZoneWidth = 15;
    static const char* const kMimeType;

    explicit TextEditorTextView(QWidget* parent = nullptr);
    ~TextEditorTextView() override;

    // The stored text shown as editor text, replacing everything.
    void setContent(const QString& stored);
    // The stored text of what is shown.
    QString content() const;
    TextEditorRuns runs(int from = 0, int to = -1) const;

    // At the selection, as it stands: field text for a field tag, a token for a link
    // tag; nothing for anything else.
    void insertTag(const TaggablePtr& tag);
    // A tagged link of that text at the selection, with a space before and after where
    // the neighbouring characters need one.
    void insertLink(const QString& text, const LinkMergeTagPtr& tag);
    QString spaceBeforeSelection() const;
    QString spaceAfterSelection() const;

    void setPersoFields(const QList<FieldMergeTag>& fields) { m_persoFields = fields; }
    const QList<FieldMergeTag>& persoFields() const { return m_persoFields; }

    // Token size for a title of that width: (width + 20, 14); (20, 14) without a title.
    static QSizeF tokenSizeForTitleWidth(qreal titleWidth);
    static QString tokenTitle(int kind);
    // The token at that position's rectangle in the viewport; empty when none.
    QRectF tokenRect(int position) const;

    // The context menu opened last and the symbol picker (made at the first menu).
    QVMenu* menu() const;
    QListWidget* symbolsPicker() const;
    // Builds the context menu and opens it at that viewport point.
    void openMenuAt(const QPoint& viewportPoint);

    // Menu actions; the sender is the chosen item's button.
    Q_INVOKABLE void selectedPerso(QObject* sender);
    Q_INVOKABLE void selectedLinkNum(QObject* sender);
    // A social network's entry of the links menu: a link to its placeholder address.
    Q_INVOKABLE void selectedSN(QObject* sender);
    Q_INVOKABLE void selectedSymbol(const QString& symbol);
    Q_INVOKABLE void copyAction() { copy(); }
    Q_INVOKABLE void cutAction() { cut(); }
    Q_INVOKABLE void pasteAsPlainText();
    Q_INVOKABLE void selectAllAction() { selectAll(); }

signals:
    // Every change of the document, typed or made by the operations above.
    void contentDidChange();
    // Show that link's settings; forced when the user clicked a token's icon.
    void didSettings(const LinkMergeTagPtr& tag, bool forced);

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    QMimeData* createMimeDataFromSelection() const override;
    bool canInsertFromMimeData(const QMimeData* source) const override;
    void insertFromMimeData(const QMimeData* source) override;

private:
    void insertRuns(QTextCursor& cursor, const TextEditorRuns& runs);
    QString registerTag(const LinkMergeTagPtr& tag);

    QList<FieldMergeTag> m_persoFields;
    // The tag of each tagged link, by the placeholder address its characters carry.
    QHash<QString, LinkMergeTagPtr> m_linkTags;
    // The tokens' tags, by file name, so that a token keeps its object while shown.
    mutable QHash<QString, LinkMergeTagPtr> m_tokenTags;
    QPointer<QVMenu> m_menu;
    QPointer<QListWidget> m_symbolsPicker;
    class TokenRenderer* m_renderer = nullptr;
};

#pragma once

#include "html/Taggable.h"
#include "ui/kit/TextField.h"
#include "ui/widgets/QVMenu.h"

#include <QColor>
#include <QHash>
#include <QPointer>
#include <QStringList>

class QVTokenFieldBorderedView;

// What the merge-tag field tells its controller.
class QVTokenFieldDelegate
{
public:
    virtual ~QVTokenFieldDelegate() = default;
    virtual void textDidChange() = 0;
    virtual void textHasFocus(bool) {}
};

// What the field asks of its controller for the clipboard entries of its menu.
class QVTokenFieldMenuActions
{
public:
    virtual ~QVTokenFieldMenuActions() = default;
    virtual bool canCopySelection() = 0;
    virtual bool canCut() = 0;
    virtual bool canPaste() = 0;
    // A tag (its shown text) or a clipboard command title chosen in the menu.
    virtual void rightClickPersonalizationItemSelected(const QString& tag) = 0;
    virtual void rightClickItemSelected(const QString& title) = 0;
};

// The one-line input of header and link values mixed with merge tags. The value is a
// plain string in which tags stand in their shown form ("((Prénom))", "<<Date>>");
// stored tags handed in are rewritten in that form, and storedStringValue gives the
// value back with its tags stored again (the tags read in keep their identifiers).
// Text that arrives by paste or by code loses its control characters, so no line break,
// tab or separator reaches a header. An optional format (e-mail address, local part,
// URL) is checked; the frame's border turns to the alert colour for an invalid or
// missing value once the user has left the field once, and the advice line under the
// field tells why or how long the text is.
class QVTokenField : public TextField, public QVMenuDelegate
{
    Q_OBJECT

public:
    explicit QVTokenField(QWidget* parent = nullptr);

    // Wires the field once its controller has set its views, delegate and messages.
    void startTokenField();

    void setStringValue(const QString& value);
    QString stringValue() const { return text(); }
    QString storedStringValue() const;
    // The value cut into text pieces and tag objects.
    TagTokens getArray() const;

    // Inserts at the cursor, replacing the selection (captions in double parentheses
    // become the tags they name).
    void addString(const QString& string);
    // Inserts the tag's shown form; anything that is not a tag inserts nothing (and logs).
    void addTag(const TaggablePtr& tag);

    void updateCursorPosition();
    int cursorPositionValue() const { return m_cursorPosition; }
    void setCursorPositionValue(int position);
    qsizetype tokenLength() const;
    int tokenFieldWidth() const;
    qsizetype tokenFieldLength() const { return text().size(); }

    void updateTokenFieldBorder();
    bool isEmailFormat(bool localPart) const;
    bool isUrlFormat() const;
    bool textWasFocus() const { return m_textWasFocus; }
    bool fieldHasFocus() const { return m_hasFocus; }

    // Clipboard.
    bool canCopySelection() const { return hasSelectedText(); }
    bool canCut() const { return hasSelectedText(); }
    bool canPaste() const;
    void copySelection();
    void cutSelection();
    void pasteSelection();
    void selectAllText() { selectAll(); }

    // The right-click menu now open, if any.
    QVMenu* openMenu() const { return m_menu; }
    void openContextMenu(const QPoint& globalPoint);
    void closeMenu(QVMenu* menu) override;

    QVTokenFieldDelegate* delegate2() const { return m_delegate2; }
    void setDelegate2(QVTokenFieldDelegate* delegate) { m_delegate2 = delegate; }
    QVTokenFieldMenuActions* vc() const { return m_vc; }
    void setVc(QVTokenFieldMenuActions* vc) { m_vc = vc; }
    void setBorderedView(QVTokenFieldBorderedView* view);
    void setMessageTextField(TextField* field) { m_messageTextField = field; }
    TextField* messageTextField() const { return m_messageTextField; }
    void setMessage(int number, const QString& message);
    QString message(int number) const;
    bool noRequiredAlertBorder() const { return m_noRequiredAlertBorder; }
    void setNoRequiredAlertBorder(bool no) { m_noRequiredAlertBorder = no; }
    void setEmailFormat(bool on) { m_emailFormat = on; }
    void setEmailLocalPartFormat(bool on) { m_emailLocalPartFormat = on; }
    void setUrlFormat(bool on) { m_urlFormat = on; }
    QStringList listItemRightClickMenu() const { return m_listItemRightClickMenu; }
    void setListItemRightClickMenu(const QStringList& list) { m_listItemRightClickMenu = list; }
    // The tags offered under "insert a field": "((Email))" and the recipient fields.
    void setFieldTokens(const QStringList& tokens) { m_fieldTokens = tokens; }
    QColor colorAlert() const { return m_colorAlert; }
    QColor colorSelection() const { return m_colorSelection; }
    QColor colorFocus() const { return m_colorFocus; }
    void setUnselectedBorder()
    {
        m_colorFocus = m_colorSelection;
        updateTokenFieldBorder();
    }

public slots:
    void menuTagChosen(QObject* sender);
    void menuCommandChosen(QObject* sender);

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool event(QEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void setValueReporting(const QString& value);
    void insertAtCursor(const QString& insertion);
    void textEditedByUser();
    void reportChange();
    void showAdvice(const QString& text, int style);

    int m_cursorPosition = 0;
    QVTokenFieldDelegate* m_delegate2 = nullptr;
    QVTokenFieldMenuActions* m_vc = nullptr;
    QPointer<QVTokenFieldBorderedView> m_borderedView;
    QPointer<TextField> m_messageTextField;
    QString m_messages[4];
    bool m_noRequiredAlertBorder = false;
    bool m_emailFormat = false;
    bool m_emailLocalPartFormat = false;
    bool m_urlFormat = false;
    bool m_hasFocus = false;
    bool m_textWasFocus = false;
    QColor m_colorAlert;
    QColor m_colorSelection;
    QColor m_colorFocus;
    QStringList m_listItemRightClickMenu;
    QStringList m_fieldTokens;
    QPointer<QVMenu> m_menu;
    // The tags read from stored text, by their shown form, so that saving gives them
    // back whole (identifier, length).
    QHash<QString, TaggablePtr> m_knownTags;
};

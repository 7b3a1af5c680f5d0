#pragma once

#include <QString>

struct _xmlDoc;

// The builder document's colour kinds (see WizardTheme): which elements each kind
// colours, with which inline style property, and the marker attribute
// ("customBackgroundColor", "customBorderColor" or "customColor", "true" or "false")
// that tells a colour the user set by hand. Kinds outside 0 to 10 log a line and change
// nothing.
namespace ThemeDocumentColours {

// Sets the kind's style property to the colour text ("#RRGGBB"; the empty text removes
// the property) on every element of the kind; without erase, elements marked "true"
// (any case) keep theirs. Links inside a button ("editBouton") are never coloured; the
// terms text colours the web-copy and the unsubscribe elements, tested by the web-copy
// element's marker.
void applyColor(_xmlDoc* doc, const QString& colour, int kind, bool erase);
// Writes the kind's marker on its elements (the terms text: on the web-copy element only;
// links: all of them, those of buttons too).
void applyCustom(_xmlDoc* doc, bool custom, int kind);
// Whether the kind's marker is "true" (any case) on its element, or on any element of
// its class.
bool indexIsCustom(_xmlDoc* doc, int kind);
// Whether any marker of the container, the main container, modules, buttons, texts or
// links is exactly "true"; the body's and the terms' markers are not consulted.
bool isDocumentCustomed(_xmlDoc* doc);

// The inline style with one property set to the value, or removed for an empty value.
QString styleWithProperty(const QString& style, const QString& property, const QString& value);

} // namespace ThemeDocumentColours

#include <memory>
#include <vector>

// The colour operations on a builder document.
class ThemeColourDocument
{
public:
    virtual ~ThemeColourDocument() = default;
    virtual void applyColor(const QString& colour, int kind, bool erase) = 0;
    virtual void applyCustom(bool custom, int kind) = 0;
    virtual bool indexIsCustom(int kind) const = 0;
    virtual bool isDocumentCustomed() const = 0;
    // Keeps the colours and markers as they are now, for a later undoStep.
    virtual void keepForUndo() = 0;
    // Puts back the colours and markers of the last keepForUndo not yet undone.
    virtual void undoStep() = 0;
    // After a theme: a text of its background's colour takes a colour that reads there;
    // the last keepForUndo takes it back too. Only a laid-out document knows what lies
    // under a text: a parsed text leaves this undone.
    virtual void keepTextsReadable() {}
};

// The colour operations on a document held as a parsed HTML text.
class HtmlThemeColourDocument : public ThemeColourDocument
{
public:
    explicit HtmlThemeColourDocument(const QString& html);
    ~HtmlThemeColourDocument() override;

    // The document as it is now.
    QString html() const;

    void applyColor(const QString& colour, int kind, bool erase) override;
    void applyCustom(bool custom, int kind) override;
    bool indexIsCustom(int kind) const override;
    bool isDocumentCustomed() const override;
    void keepForUndo() override;
    void undoStep() override;

private:
    struct Doc;
    std::unique_ptr<Doc> m_doc;
    std::vector<std::unique_ptr<Doc>> m_kept;
};

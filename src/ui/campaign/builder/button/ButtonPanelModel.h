#pragma once

#include "graphics/ButtonTheme.h"
#include "html/LinkMergeTag.h"

#include <QColor>
#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QString>

#include <array>
#include <functional>
#include <memory>
#include <optional>

class BuilderWebView;
class QJsonArray;
class QJsonObject;
class WizardSettings;

// One button of the builder document, headless: a normal button's label (bold, italic,
// underline), font, size, width, border, three colours, button themes and link; or a
// share button's label and shared address (the message's web copy or an address). Every
// change is written at once into the document. Typed numbers are clamped to their
// limits; a label is written as text, never as markup.
class ButtonPanelModel : public QObject
{
    Q_OBJECT

public:
    static constexpr int kMaxWidth = 1400;
    static constexpr int kMaxBorder = 5;
    static constexpr int kMaxFontSize = 64;
    // The colour kinds: background, border, text.
    static constexpr int kColourKinds = 3;
    enum InterfaceState
    {
        NormalButton = 1,
        ShareButton = 2
    };

    explicit ButtonPanelModel(BuilderWebView* view, QObject* parent = nullptr);

    // The design settings (by default the view's).
    void setSettings(std::shared_ptr<WizardSettings> settings) { m_settings = std::move(settings); }
    std::shared_ptr<WizardSettings> settings() const;
    void setThemesFile(const QString& path) { m_themesFile = path; }
    const QString& themesFile() const { return m_themesFile; }
    // The clock of the default theme names.
    void setClock(std::function<QDateTime()> clock) { m_clock = std::move(clock); }

    // Fills the model from the button of that id; with `theme` the design's button
    // colours are put on it first. `opened` tells when it is read.
    void open(const QString& buttonId, bool theme);
    bool isBusy() const { return m_pending > 0; }
    bool isInitiated() const { return m_initiated; }

    const QString& buttonId() const { return m_id; }
    bool isFound() const { return m_found; }
    int interfaceState() const { return m_state; }
    QString buttonType() const { return m_buttonType; }
    const QString& text() const { return m_text; }
    bool isBold() const { return m_bold; }
    bool isItalic() const { return m_italic; }
    bool isUnderlined() const { return m_underline; }
    // The font's index in the font list; -1 when none was recognised.
    int fontIndex() const { return m_fontIndex; }
    int fontSizeValue() const { return m_fontSize; }
    int buttonWidthValue() const { return m_buttonWidth; }
    int borderWidthValue() const { return m_borderWidth; }
    int currentColorIndex() const { return m_colourKind; }
    // The kind's colour; invalid for none.
    QColor colour(int kind) const;
    bool isSaveEnabled() const { return m_saveEnabled; }

    // The label typed: escaped, spaces made unbreakable, wrapped in the styles; the button
    // widens to hold it.
    void setLabel(const QString& text);
    void setTextStyle(bool bold, bool italic, bool underline);
    // The label's measured width plus 8, at most 1400.
    int estimatedWidth() const;
    void chooseFont(int index);
    void setFontSize(int size);
    void setTypedFontSize(const QString& text);
    void setButtonWidth(int width);
    void setTypedButtonWidth(const QString& text);
    void setBorderWidth(int width);
    void setTypedBorderWidth(const QString& text);
    void chooseColourKind(int kind);
    // A colour for the chosen kind; none removes it.
    void setColour(const std::optional<QColor>& colour);

    void applyTheme(const ButtonTheme& theme);
    // The localised prefix, "_" and the time as "HH_mm_ss".
    QString defaultThemeName() const;
    bool saveTheme(const QString& name);
    bool deleteTheme(const ButtonTheme& theme);

    // The link of a normal button.
    const LinkMergeTag& link() const { return m_link; }
    int linkKind() const { return m_link.kind().value_or(-1); }
    // Whether the link's kind shows its setting (unsubscribe, web copy) instead of an address.
    bool showsLinkSetting() const;
    // The setting's description, 40 characters at most (then "...").
    QString linkDescription() const;
    QString address() const { return m_address; }
    void chooseLinkKind(int kind);
    // The unsubscribe or web-copy setting chosen: the link takes its address.
    void applyLinkSetting();
    void setAddress(const QString& text);
    void setFollowed(bool followed);

    // A share button.
    QString sharePrefix() const;
    bool sharesWebCopy() const { return m_shareWebCopy; }
    QString sharedAddress() const { return m_sharedAddress; }
    void setSocialText(const QString& text);
    void setShareWebCopy(bool webCopy);
    void setSharedAddress(const QString& text);

signals:
    void opened();
    void changed();
    // The link's kind needs its setting, never chosen: the popin is to open.
    void linkSettingsAsked(int kind);
    void themesChanged();

private:
    void call(const QString& function, const QJsonArray& arguments);
    void style(const QList<std::pair<QString, QString>>& properties);
    void read(const QJsonObject& button);
    // A typed number goes to the setter; any other text keeps the value.
    void applyTyped(const QString& text, void (ButtonPanelModel::*set)(int));
    void writeLabel();
    void saveQVTag(const std::optional<QString>& href = std::nullopt);

    QPointer<BuilderWebView> m_view;
    std::shared_ptr<WizardSettings> m_settings;
    QString m_themesFile;
    std::function<QDateTime()> m_clock;
    int m_pending = 0;
    bool m_initiated = false;

    QString m_id;
    bool m_found = false;
    int m_state = NormalButton;
    QString m_buttonType;
    QString m_text;
    bool m_bold = false;
    bool m_italic = false;
    bool m_underline = false;
    QString m_fontFamily;
    int m_fontIndex = -1;
    int m_fontSize = 0;
    int m_buttonWidth = 0;
    int m_borderWidth = 0;
    int m_colourKind = 0;
    std::array<QString, kColourKinds> m_colours;
    bool m_saveEnabled = false;
    LinkMergeTag m_link;
    QString m_address;
    bool m_shareWebCopy = false;
    QString m_sharedAddress;
};

#pragma once

#include <QObject>
#include <QPointer>
#include <QStringList>

#include <array>
#include <memory>
#include <optional>

class BuilderWebView;
class DesignLayout;
class QTimer;
class WizardSettings;

// The global settings of the builder's message, headless: responsive mode, width,
// centring, exterior space, module spacing, borders, line spacing, and the font family
// and size of all items, texts, buttons or links. Each change is stored in the design
// settings of the view and written at once into its document; the widths are laid out
// again (DesignLayout) once the values stop changing for a moment. A typed value is
// clamped to its limits; a text that is not a number keeps the previous value.
class GlobalSettingsModel : public QObject
{
    Q_OBJECT

public:
    enum Field
    {
        GlobalWidth,
        ModuleSpacing,
        ExteriorSpace,
        MainContainerBorder,
        ModulesBorder,
        LineSpacing
    };
    static constexpr int kFieldCount = 6;
    static constexpr int kMinimumWidth = 400;
    static constexpr int kDefaultLineHeight = 16;
    static constexpr int kMaximumTypedSize = 64;
    static constexpr int kLayoutDelayMs = 300;
    // The targets of the font menus: 0 none, 1 all items, 2 texts, 3 buttons, 4 links.
    static const QStringList& targetKeys();

    explicit GlobalSettingsModel(BuilderWebView* view, QObject* parent = nullptr);

    static int maximum(Field field);
    // The value as the field keeps it: at most its maximum, the width at least 400.
    static int clamped(Field field, int value);

    int value(Field field) const { return m_values[field]; }
    bool isResponsive() const { return m_responsive; }
    bool isCentred() const { return m_centred; }
    DesignLayout* layout() const { return m_layout; }
    // Whether a layout is waiting or running.
    bool isBusy() const;

    // Fills the values from the design settings (a missing line height becomes 16).
    void setOriginalValues();
    // The exterior space read from the document after a load.
    void setExteriorSpace(int pixels);
    // Puts both target menus back on "not applied".
    void panelDidAppear();

    void setValue(Field field, int value);
    // A typed text: a number is clamped and applied, anything else keeps the value.
    void setTypedValue(Field field, const QString& text);
    void setResponsive(bool on);
    void setAlignmentCentered(bool centred);

    // The font menus: target keys 0 to 4; value keys 0 (nothing) then the fonts, or the
    // sizes, in their order.
    int fontTarget() const { return m_fontTarget; }
    int fontValueKey() const { return m_fontValueKey; }
    int sizeTarget() const { return m_sizeTarget; }
    // -1 when the typed size is none of the list.
    int sizeValueKey() const { return m_sizeValueKey; }
    QString sizeText() const { return m_sizeText; }
    bool valueMenusEnabled() const { return m_fontTarget != 0; }
    bool sizeMenusEnabled() const { return m_sizeTarget != 0; }
    void chooseFontTarget(int target);
    void chooseFontValue(int key);
    void chooseSizeTarget(int target);
    void chooseSizeValue(int key);
    void setTypedSize(const QString& text);

    // Writes a family or a size on a target (0 clears the settings, 1 all items, 2 to 4
    // one kind); none writes the default. `save` stores it in the target's setting.
    void applyFontFamily(const std::optional<QString>& family, int target, bool save);
    void applyFontSize(const std::optional<QString>& size, int target, bool save);

signals:
    void valuesChanged();
    void responsiveAsked(bool responsive);
    // A font size was written: the hover zones are to be rebuilt.
    void hoversNeedRefresh();

private:
    void store(const char* name, const QVariant& value);
    QString setting(const char* name) const;
    void writeValue(Field field, int value);
    void scheduleLayout();

    QPointer<BuilderWebView> m_view;
    DesignLayout* m_layout;
    QTimer* m_layoutTimer;
    std::array<int, kFieldCount> m_values{};
    bool m_responsive = false;
    bool m_centred = false;
    int m_fontTarget = 0;
    int m_fontValueKey = 0;
    int m_sizeTarget = 0;
    int m_sizeValueKey = 0;
    QString m_sizeText;
};

#pragma once

#include <QColor>
#include <QObject>
#include <QPointer>
#include <QString>

#include <optional>

class BuilderWebView;
class QJsonObject;
class DesignLayout;

// One module's frame in the builder document, headless: the inner spacing of its
// columns, the border width, line height and colours of its content elements, and
// whether it is hidden on mobile devices. Every change is written at once; the spacing
// and the border lay the document out again. A typed value is clamped to its limits.
class ModuleSettingsModel : public QObject
{
    Q_OBJECT

public:
    static constexpr int kMaxPadding = 30;
    static constexpr int kMaxBorder = 10;
    static constexpr int kMaxLineSpacing = 50;
    static constexpr int kDefaultLineSpacing = 16;
    // The colour menu's keys.
    enum ColourKind
    {
        Background = 0,
        Border = 1
    };

    explicit ModuleSettingsModel(BuilderWebView* view, QObject* parent = nullptr);

    void setModuleId(const QString& moduleId) { m_moduleId = moduleId; }
    const QString& moduleId() const { return m_moduleId; }
    // Reads the module; `loaded` tells when the values are there.
    void setOriginalValues();

    int paddingValue() const { return m_padding; }
    int borderValue() const { return m_border; }
    int lineSpacingValue() const { return m_lineSpacing; }
    bool isHiddenOnMobile() const { return m_hiddenOnMobile; }
    int currentElementIndex() const { return m_kind; }
    // The first content element's colours (invalid: none), as the menu shows them.
    QColor swatch(int kind) const { return kind == Border ? m_swatches[1] : m_swatches[0]; }
    // The colour the picker shows: the chosen kind's colour of the module.
    QColor pickerColour() const { return m_picker; }
    bool isBusy() const;

    void setPadding(int value);
    void setBorder(int value);
    void setLineSpacing(int value);
    void setHideMobile(bool hidden);
    void chooseElement(int kind);
    // A colour for the chosen kind; none removes it. Either way the kind is marked as set
    // by hand, so that a colour theme applied later leaves it.
    void applyColour(const std::optional<QColor>& colour);

signals:
    void loaded();
    void changed();

private:
    void read(bool values);
    void style(const QString& className, const QJsonObject& properties, const QJsonObject& attributes);

    QPointer<BuilderWebView> m_view;
    DesignLayout* m_layout;
    QString m_moduleId;
    int m_padding = 0;
    int m_border = 0;
    int m_lineSpacing = kDefaultLineSpacing;
    bool m_hiddenOnMobile = false;
    int m_kind = Background;
    QColor m_swatches[2];
    QColor m_picker;
    QColor m_lastColours[2];
    int m_reading = 0;
};

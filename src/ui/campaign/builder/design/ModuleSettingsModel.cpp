/*
 * Keeps one module's frame values in memory and exchanges them with the page through the web
 * view's bridge. setOriginalValues starts a read whose callback fills the fields and emits loaded,
 * while the size and visibility setters store, send and emit changed without waiting for an
 * answer. applyColour instead sends its style and reads the colours again, so it ends in loaded.
 * Calls carry the m_moduleId held when they are made, so the id has to be set beforehand.
 */
#include "ModuleSettingsModel.h"

#include "DesignLayout.h"
#include "graphics/ColorHTML.h"
#include "ui/web/BuilderWebView.h"
#include "ui/web/WebBridge.h"

#include <QJsonArray>
#include <QJsonObject>

#include <algorithm>

namespace {

QString px(int value)
{
    return QStringLiteral("%1px").arg(value);
}

// A missing or non-string value reads as an empty text and gives an invalid QColor, which means
// "no colour" in this model.
QColor colourOf(const QJsonValue& text)
{
    const QString value = text.toString();
    return value.isEmpty() ? QColor() : ColorHTML::colorFromHTMLColor(value);
}

} // namespace

ModuleSettingsModel::ModuleSettingsModel(BuilderWebView* view, QObject* parent)
    : QObject(parent)
    , m_view(view)
    , m_layout(new DesignLayout(view, this))
{
}

bool ModuleSettingsModel::isBusy() const
{
    return m_reading > 0 || m_layout->isBusy();
}

void ModuleSettingsModel::setOriginalValues()
{
    read(true);
}

void ModuleSettingsModel::read(bool values)
{
    if (!m_view)
        return;
    // A count rather than a flag, since reads can overlap: with two pending, isBusy is still true
    // after the first answer.
    ++m_reading;
    // The answer can come after the model is destroyed; the guarded pointer lets the callback
    // leave before it touches a member.
    const QPointer<ModuleSettingsModel> self(this);
    m_view->bridge().call(
        QStringLiteral("builderModuleRead"), {m_moduleId}, [self, values](const QJsonValue& answer, const QString&) {
            if (!self)
                return;
            --self->m_reading;
            const QJsonObject module = answer.toObject();
            const QJsonArray contents = module.value(QStringLiteral("contents")).toArray();
            const QJsonObject first = contents.isEmpty() ? QJsonObject() : contents.first().toObject();
            self->m_swatches[0] = colourOf(first.value(QStringLiteral("backgroundColor")));
            self->m_swatches[1] = colourOf(first.value(QStringLiteral("borderColor")));
            // The last content element gives the values and the picker's colours.
            self->m_lastColours[0] = self->m_lastColours[1] = QColor();
            for (const QJsonValue& value : contents) {
                const QJsonObject content = value.toObject();
                self->m_lastColours[0] = colourOf(content.value(QStringLiteral("backgroundColor")));
                self->m_lastColours[1] = colourOf(content.value(QStringLiteral("borderColor")));
                // After a colour change only the colours are taken; border and line height keep
                // their stored values.
                if (!values)
                    continue;
                self->m_border = content.value(QStringLiteral("borderWidth")).toInt();
                // The text before the 'p' is the number: "24px" gives left(2), so 24. Without a
                // 'p', indexOf gives -1 and left returns the whole text, so "24" also gives 24.
                const QString line = content.value(QStringLiteral("lineHeight")).toString();
                self->m_lineSpacing =
                    line.isEmpty() ? kDefaultLineSpacing : QStringView(line).left(line.indexOf(u'p')).toInt();
            }
            if (values) {
                if (module.value(QStringLiteral("padding")).isDouble())
                    self->m_padding = module.value(QStringLiteral("padding")).toInt();
                self->m_hiddenOnMobile =
                    module.value(QStringLiteral("className")).toString().contains(QLatin1String("mobilehiddenmodule"));
                self->m_picker = self->m_lastColours[self->m_kind];
            }
            emit self->loaded();
        });
}

void ModuleSettingsModel::style(const QString& className, const QJsonObject& properties, const QJsonObject& attributes)
{
    if (m_view)
        m_view->bridge().call(QStringLiteral("builderModuleStyle"), {m_moduleId, className, properties, attributes});
}

void ModuleSettingsModel::setPadding(int value)
{
    // A value of 40 is stored as 30 and sent as "30px"; changed then lets the views show the
    // clamped value.
    m_padding = std::clamp(value, 0, kMaxPadding);
    style(QStringLiteral("colone"), {{QStringLiteral("padding"), px(m_padding)}}, {});
    m_layout->relayout();
    emit changed();
}

void ModuleSettingsModel::setBorder(int value)
{
    m_border = std::clamp(value, 0, kMaxBorder);
    // The style is sent with the width because a CSS border whose style is none is not drawn,
    // whatever its width.
    style(QStringLiteral("contenuModule"),
          {{QStringLiteral("border-width"), px(m_border)}, {QStringLiteral("border-style"), QStringLiteral("solid")}},
          {});
    m_layout->relayout();
    emit changed();
}

void ModuleSettingsModel::setLineSpacing(int value)
{
    m_lineSpacing = std::clamp(value, 0, kMaxLineSpacing);
    style(QStringLiteral("contenuModule"), {{QStringLiteral("line-height"), px(m_lineSpacing)}}, {});
    emit changed();
}

void ModuleSettingsModel::setHideMobile(bool hidden)
{
    m_hiddenOnMobile = hidden;
    if (m_view)
        m_view->bridge().call(QStringLiteral("builderModuleHideMobile"), {m_moduleId, hidden});
    emit changed();
}

void ModuleSettingsModel::chooseElement(int kind)
{
    // The kind indexes the two entries of m_lastColours, here and in the read callback, so nothing
    // but 0 or 1 may be stored.
    if (kind != Background && kind != Border)
        return;
    m_kind = kind;
    m_picker = m_lastColours[kind];
    emit changed();
}

void ModuleSettingsModel::applyColour(const std::optional<QColor>& colour)
{
    const bool border = m_kind == Border;
    m_picker = colour ? *colour : QColor();
    // HexRgb leaves the alpha out: red 255, green 128, blue 0 gives "#FF8000" at any opacity. No
    // colour, or an invalid one, gives an empty text.
    const QString text = colour && colour->isValid() ? colour->name(QColor::HexRgb).toUpper() : QString();
    style(QStringLiteral("contenuModule"),
          {{border ? QStringLiteral("border-color") : QStringLiteral("background-color"), text}},
          {{border ? QStringLiteral("customBorderColor") : QStringLiteral("customBackgroundColor"),
            QStringLiteral("true")}});
    // Brings the swatches and m_lastColours up to date, as chooseElement takes the picker's colour
    // from the latter. With false, m_picker keeps the colour set above.
    read(false);
}

#include "ButtonPanelModel.h"

#include "campaigns/templates/WizardSettings.h"
#include "core/DateManager.h"
#include "core/Log.h"
#include "core/Strings.h"
#include "core/URL.h"
#include "graphics/ColorHTML.h"
#include "html/HTMLutilsStyles.h"
#include "html/Link.h"
#include "html/LinkTypeTag.h"
#include "session/AccountSettings.h"
#include "ui/campaign/builder/BuilderLinkSettings.h"
#include "ui/web/BuilderWebView.h"
#include "ui/web/WebBridge.h"

#include <QFont>
#include <QFontMetricsF>
#include <QJsonArray>
#include <QJsonObject>
#include <QRegularExpression>
#include <QUrl>

#include <algorithm>

namespace {

const QString kFacebookPrefix = QStringLiteral("http://www.facebook.com/share.php?u=");
const QString kTwitterPrefix = QStringLiteral("https://twitter.com/share?url=");
constexpr std::array<const char*, ButtonPanelModel::kColourKinds> kColourProperties{"background-color", "border-color",
                                                                                    "color"};

QString px(int value)
{
    return QStringLiteral("%1px").arg(value);
}

// The integer before the first "p"; 0 when none reads.
int pixels(const QString& text)
{
    const qsizetype p = text.indexOf(u'p');
    return QStringView(text).left(p).trimmed().toInt();
}

// A share target as a query value: percent-encoded, its merge tags ("{…}", "((…))") kept.
QString encodedShareTarget(const QString& text)
{
    static const QRegularExpression tags(QStringLiteral(R"(\{[^{}]*\}|\(\([^()]*\)\))"));
    QString encoded;
    qsizetype from = 0;
    for (auto it = tags.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        encoded += QString::fromLatin1(QUrl::toPercentEncoding(text.mid(from, match.capturedStart() - from)));
        encoded += match.captured();
        from = match.capturedEnd();
    }
    return encoded + QString::fromLatin1(QUrl::toPercentEncoding(text.mid(from)));
}

// The family a label is measured in: the first of the list, unquoted; the font list's
// "Lucida" is drawn with "Lucida Sans Unicode" (the system maps either to what it has).
QFont measuringFont(const QString& family, int size)
{
    QString first = family.section(u',', 0, 0).trimmed();
    first.remove(u'\'').remove(u'"');
    if (first.compare(QLatin1String("Lucida"), Qt::CaseInsensitive) == 0)
        first = QStringLiteral("Lucida Sans Unicode");
    QFont font(first.isEmpty() ? QStringLiteral("Arial") : first);
    font.setPixelSize(std::max(1, size));
    return font;
}

} // namespace

ButtonPanelModel::ButtonPanelModel(BuilderWebView* view, QObject* parent)
    : QObject(parent)
    , m_view(view)
    , m_themesFile(ButtonTheme::themesFilePath())
    , m_clock([] { return QDateTime::currentDateTime(); })
{
}

std::shared_ptr<WizardSettings> ButtonPanelModel::settings() const
{
    return m_settings ? m_settings : (m_view ? m_view->settings() : nullptr);
}

void ButtonPanelModel::call(const QString& function, const QJsonArray& arguments)
{
    if (m_view && m_found)
        m_view->bridge().call(function, arguments);
}

void ButtonPanelModel::style(const QList<std::pair<QString, QString>>& properties)
{
    QJsonArray pairs;
    for (const auto& [name, value] : properties)
        pairs.append(QJsonArray{name, value});
    call(QStringLiteral("builderButtonStyle"), {m_id, pairs});
}

void ButtonPanelModel::open(const QString& buttonId, bool theme)
{
    m_initiated = false;
    m_id = buttonId;
    if (!m_view)
        return;
    ++m_pending;
    if (theme) {
        const std::shared_ptr<WizardSettings> design = settings();
        const auto colourOf = [&design](const char* name) {
            return design ? design->getParameterWithName(QLatin1String(name)).toString() : QString();
        };
        QJsonArray pairs{QJsonArray{QStringLiteral("background-color"), colourOf("ButtonsBackground")},
                         QJsonArray{QStringLiteral("border-color"), colourOf("ButtonsBorder")},
                         QJsonArray{QStringLiteral("color"), colourOf("TextButtons")},
                         QJsonArray{QStringLiteral("display"), QStringLiteral("inline-block")}};
        m_view->bridge().call(QStringLiteral("builderButtonStyle"), {buttonId, pairs});
    }
    const QPointer<ButtonPanelModel> self(this);
    m_view->bridge().call(QStringLiteral("builderButtonRead"), {buttonId},
                          [self, buttonId](const QJsonValue& answer, const QString&) {
                              if (!self || self->m_id != buttonId)
                                  return;
                              --self->m_pending;
                              self->read(answer.toObject());
                          });
}

void ButtonPanelModel::read(const QJsonObject& button)
{
    m_found = !button.isEmpty();
    m_buttonType = button.value(QStringLiteral("buttontype")).toString();
    const QString kind = m_buttonType.toLower();
    m_state = kind == u"facebook" || kind == u"twitter" ? ShareButton : NormalButton;
    m_text = button.value(QStringLiteral("text")).toString();
    m_link = LinkMergeTag::withQVtagString(button.value(QStringLiteral("qvtag")).toString());
    if (m_state == ShareButton) {
        QString address = m_link.URLString().replace(QLatin1String("\\\""), QLatin1String("\""));
        const QString prefix = sharePrefix();
        const qsizetype at = prefix.isEmpty() ? -1 : address.indexOf(prefix);
        if (at >= 0)
            address = address.mid(at + prefix.size());
        const LinkMergeTag asTag = LinkMergeTag::withQVtagString(address);
        m_shareWebCopy = (asTag.type() && *asTag.type() == Link::verboseEnumOfKind(BuilderLinkSettings::kWebCopy)) ||
                         address == QStringLiteral("((%1))").arg(Strings::text(QStringLiteral("Constants_WebCopy"))) ||
                         address == LinkMergeTag::webcopyLinkMergeTag().htmlTagStringRaw();
        m_sharedAddress = m_shareWebCopy ? QString() : QUrl::fromPercentEncoding(address.toUtf8());
        m_initiated = true;
        emit opened();
        return;
    }
    const QString html = button.value(QStringLiteral("html")).toString();
    m_bold = html.contains(QLatin1String("<strong>"));
    m_italic = html.contains(QLatin1String("<em>"));
    m_underline = html.contains(QLatin1String("<u>"));
    m_fontFamily = button.value(QStringLiteral("fontFamily")).toString();
    QString family = m_fontFamily;
    family.remove(u'\'');
    const QStringList fonts = HTMLutils::fontsArray();
    for (qsizetype i = 0; i < fonts.size(); ++i) {
        if (fonts[i].toUpper() == family.toUpper())
            m_fontIndex = int(i);
    }
    m_fontSize = pixels(button.value(QStringLiteral("fontSize")).toString());
    // A button sized by a style sheet or by what holds it shows the size it is drawn with.
    if (m_fontSize <= 0)
        m_fontSize = std::clamp(button.value(QStringLiteral("shownFontSize")).toInt(), 0, kMaxFontSize);
    m_buttonWidth = pixels(button.value(QStringLiteral("minWidth")).toString());
    // A button sized by its padding and label has no width of its own: it shows the one
    // it is drawn with.
    if (m_buttonWidth <= 0)
        m_buttonWidth = std::clamp(button.value(QStringLiteral("shownWidth")).toInt(), 0, kMaxWidth);
    m_borderWidth = pixels(button.value(QStringLiteral("borderWidth")).toString());
    m_colours = {button.value(QStringLiteral("backgroundColor")).toString(),
                 button.value(QStringLiteral("borderColor")).toString(),
                 button.value(QStringLiteral("color")).toString()};
    m_colourKind = 0;
    m_address = m_link.URLString();
    m_link.setSocialPrefix(std::nullopt);
    const int linkKind = m_link.kind().value_or(LinkTypeTag::allLinkTypes_diff().value(0).code());
    // The link's kind is applied as if chosen, before the edits count.
    chooseLinkKind(linkKind);
    m_initiated = true;
    emit opened();
}

QColor ButtonPanelModel::colour(int kind) const
{
    if (kind < 0 || kind >= kColourKinds || m_colours[kind].isEmpty())
        return {};
    const QColor colour = ColorHTML::colorFromHTMLColor(m_colours[kind]);
    return colour.alpha() == 0 ? QColor() : colour;
}

void ButtonPanelModel::writeLabel()
{
    QString html = m_text.toHtmlEscaped().replace(u' ', QLatin1String("&nbsp;"));
    const auto wrap = [&html](bool on, const char* tag) {
        if (on)
            html = QStringLiteral("<%1>%2</%1>").arg(QLatin1String(tag), html);
    };
    wrap(m_bold, "strong");
    wrap(m_italic, "em");
    wrap(m_underline, "u");
    call(QStringLiteral("builderButtonLabel"), {m_id, html});
    const int estimate = estimatedWidth();
    if (estimate > m_buttonWidth) {
        m_buttonWidth = estimate;
        style({{QStringLiteral("width"), px(estimate)},
               {QStringLiteral("min-width"), px(estimate)},
               {QStringLiteral("display"), QStringLiteral("inline-block")}});
    }
    emit changed();
}

int ButtonPanelModel::estimatedWidth() const
{
    if (m_text.isEmpty())
        return 8;
    const QFontMetricsF metrics(measuringFont(m_fontFamily, m_fontSize));
    return std::min(kMaxWidth, int(metrics.horizontalAdvance(m_text) + 8));
}

void ButtonPanelModel::setLabel(const QString& text)
{
    m_text = text;
    writeLabel();
}

void ButtonPanelModel::setTextStyle(bool bold, bool italic, bool underline)
{
    m_bold = bold;
    m_italic = italic;
    m_underline = underline;
    writeLabel();
}

void ButtonPanelModel::chooseFont(int index)
{
    const QStringList fonts = HTMLutils::fontsArray();
    if (index < 0 || index >= fonts.size())
        return;
    m_fontIndex = index;
    m_fontFamily = fonts[index];
    style({{QStringLiteral("font-family"), m_fontFamily}});
    emit changed();
}

void ButtonPanelModel::setFontSize(int size)
{
    size = std::clamp(size, 0, kMaxFontSize);
    const int before = m_fontSize;
    m_fontSize = size;
    QList<std::pair<QString, QString>> properties{{QStringLiteral("font-size"), px(size)},
                                                  {QStringLiteral("display"), QStringLiteral("inline-block")}};
    const double width = 4.35 * size;
    if (width > before) {
        properties.append({QStringLiteral("width"), px(int(width))});
        properties.append({QStringLiteral("min-width"), px(int(width))});
        m_buttonWidth = std::min(int(width), kMaxWidth);
    }
    style(properties);
    emit changed();
}

void ButtonPanelModel::applyTyped(const QString& text, void (ButtonPanelModel::*set)(int))
{
    bool number = false;
    const int value = text.trimmed().toInt(&number);
    if (number)
        (this->*set)(value);
    else
        emit changed();
}

void ButtonPanelModel::setTypedFontSize(const QString& text)
{
    applyTyped(text, &ButtonPanelModel::setFontSize);
}

void ButtonPanelModel::setButtonWidth(int width)
{
    m_buttonWidth = std::clamp(width, 0, kMaxWidth);
    style({{QStringLiteral("min-width"), px(m_buttonWidth)},
           {QStringLiteral("width"), px(m_buttonWidth)},
           {QStringLiteral("display"), QStringLiteral("inline-block")}});
    emit changed();
}

void ButtonPanelModel::setTypedButtonWidth(const QString& text)
{
    applyTyped(text, &ButtonPanelModel::setButtonWidth);
}

void ButtonPanelModel::setBorderWidth(int width)
{
    m_borderWidth = std::clamp(width, 0, kMaxBorder);
    style({{QStringLiteral("border-top-width"), QString()},
           {QStringLiteral("border-right-width"), QString()},
           {QStringLiteral("border-bottom-width"), QString()},
           {QStringLiteral("border-left-width"), QString()},
           {QStringLiteral("border-width"), px(m_borderWidth)},
           {QStringLiteral("border-style"), QStringLiteral("solid")}});
    emit changed();
}

void ButtonPanelModel::setTypedBorderWidth(const QString& text)
{
    applyTyped(text, &ButtonPanelModel::setBorderWidth);
}

void ButtonPanelModel::chooseColourKind(int kind)
{
    if (kind < 0 || kind >= kColourKinds)
        return;
    m_colourKind = kind;
    emit changed();
}

void ButtonPanelModel::setColour(const std::optional<QColor>& colour)
{
    const QString text = colour && colour->isValid() ? colour->name(QColor::HexRgb).toUpper() : QString();
    m_colours[m_colourKind] = text;
    style({{QString::fromLatin1(kColourProperties[m_colourKind]), text}});
    if (colour)
        m_saveEnabled = true;
    emit changed();
}

void ButtonPanelModel::applyTheme(const ButtonTheme& theme)
{
    QList<std::pair<QString, QString>> properties;
    for (int kind = 0; kind < kColourKinds; ++kind) {
        const QColor colour = theme.colorsArray.value(kind);
        m_colours[kind] = colour.isValid() ? colour.name(QColor::HexRgb).toUpper() : QString();
        properties.append({QString::fromLatin1(kColourProperties[kind]), m_colours[kind]});
    }
    properties.append({QStringLiteral("display"), QStringLiteral("inline-block")});
    style(properties);
    m_saveEnabled = false;
    emit changed();
}

QString ButtonPanelModel::defaultThemeName() const
{
    const QString time =
        DateManager::dateStringFromDate(m_clock(), DateManager::defaultInstance().formatterButtonThemeDefaultName());
    return QStringLiteral("%1_%2").arg(Strings::text(QStringLiteral("UcCampHtml_ThemeButtonDefaultName")), time);
}

bool ButtonPanelModel::saveTheme(const QString& name)
{
    ButtonTheme theme;
    theme.themeName = name;
    for (int kind = 0; kind < kColourKinds; ++kind)
        theme.colorsArray.append(colour(kind));
    theme.deletable = true;
    if (theme.saveTheme(m_themesFile) != ButtonTheme::Saved)
        return false;
    QV_LOG_INFO("Button theme %1 saved", name);
    m_saveEnabled = false;
    emit themesChanged();
    emit changed();
    return true;
}

bool ButtonPanelModel::deleteTheme(const ButtonTheme& theme)
{
    if (theme.deleteTheme(m_themesFile) != ButtonTheme::Deleted)
        return false;
    QV_LOG_INFO("");
    emit themesChanged();
    return true;
}

bool ButtonPanelModel::showsLinkSetting() const
{
    const int kind = linkKind();
    return kind == BuilderLinkSettings::kWebCopy || kind == BuilderLinkSettings::kUnsubscribe;
}

QString ButtonPanelModel::linkDescription() const
{
    if (!showsLinkSetting())
        return {};
    const QString text = BuilderLinkSettings::description(settings().get(), linkKind());
    return text.size() >= 41 ? text.left(40) + QStringLiteral("...") : text;
}

void ButtonPanelModel::chooseLinkKind(int kind)
{
    const QString caption = Link::verboseOfType(kind);
    m_link.setKind(kind);
    m_link.setType(Link::verboseEnumOfKind(kind));
    m_link.setCaption(caption);
    m_link.setPicto(AccountSettings::linkKindPicto(kind));
    m_link.setLength(int(caption.size()));
    if (showsLinkSetting()) {
        if (BuilderLinkSettings::hasChoice(settings().get(), kind))
            applyLinkSetting();
        else
            emit linkSettingsAsked(kind);
    }
    emit changed();
}

void ButtonPanelModel::applyLinkSetting()
{
    const int kind = linkKind();
    const char* name =
        kind == BuilderLinkSettings::kWebCopy ? "WebCopieUserWebSiteLink" : "UnsubscriptionUserWebSiteLink";
    m_link.setUrlString(
        URL::verifyLinkUrlString(BuilderLinkSettings::setting(settings().get(), name).value_or(QString())));
    saveQVTag();
    emit changed();
}

void ButtonPanelModel::setAddress(const QString& text)
{
    if (!m_initiated)
        return;
    m_address = text;
    m_link.setUrlString(text);
    m_link.setUrlString(URL::verifyLinkUrlString(m_link.URLString()));
    saveQVTag();
}

void ButtonPanelModel::setFollowed(bool followed)
{
    m_link.setIsFollowed(followed ? 1 : 0);
    saveQVTag();
    emit changed();
}

void ButtonPanelModel::saveQVTag(const std::optional<QString>& href)
{
    call(QStringLiteral("builderButtonLink"),
         {m_id, m_link.htmlTagString(), href ? QJsonValue(*href) : QJsonValue(QJsonValue::Null)});
}

QString ButtonPanelModel::sharePrefix() const
{
    if (m_buttonType == u"facebook")
        return kFacebookPrefix;
    if (m_buttonType == u"twitter")
        return kTwitterPrefix;
    return {};
}

void ButtonPanelModel::setSocialText(const QString& text)
{
    m_text = text;
    call(QStringLiteral("builderButtonSocialText"), {m_id, text});
}

void ButtonPanelModel::setShareWebCopy(bool webCopy)
{
    m_shareWebCopy = webCopy;
    if (!webCopy)
        return setSharedAddress(m_sharedAddress);
    const LinkMergeTag webCopyTag = LinkMergeTag::webcopyLinkMergeTag();
    m_link.setUrlString(sharePrefix() + webCopyTag.htmlTagStringRaw());
    saveQVTag(sharePrefix() + webCopyTag.basicTagString());
    emit changed();
}

void ButtonPanelModel::setSharedAddress(const QString& text)
{
    if (!m_initiated)
        return;
    m_sharedAddress = text;
    m_link.setUrlString(URL::verifyLinkUrlString(sharePrefix() + encodedShareTarget(text)));
    saveQVTag(m_link.URLString());
}

/*
 * Keeps the values of the design panel and passes each change on to the view's settings and to the
 * page. A number goes through setValue() and writeValue(), which restart a timer; when it runs
 * out, DesignLayout reads the stored settings and lays the document out. Fonts and sizes go
 * through the applyFont methods, which ask no layout. Listeners learn of a change from
 * valuesChanged and read the values back.
 */
#include "GlobalSettingsModel.h"

#include "DesignLayout.h"
#include "campaigns/templates/WizardSettings.h"
#include "core/Log.h"
#include "html/HTMLutilsStyles.h"
#include "ui/web/BuilderWebView.h"
#include "ui/web/WebBridge.h"

#include <QTimer>

#include <algorithm>

namespace {

// Indexed by target key. Entry 0 is a filler: target 0 clears the setting of entry 1.
constexpr std::array<const char*, 5> kFamilyFields{"", "FontFamilyAllElements", "FontFamilyTexts", "FontFamilyButtons",
                                                   "FontFamilyLinks"};
constexpr std::array<const char*, 5> kSizeFields{"", "FontSizeAllElements", "FontSizeTexts", "FontSizeButtons",
                                                 "FontSizeLinks"};
// The sizes written when none is given: texts, buttons, links.
constexpr std::array<int, 5> kDefaultSizes{14, 14, 14, 11, 14};
// In the order of Field, like the names below. The exterior space has no setting:
// setOriginalValues() leaves it alone, and setExteriorSpace() fills it.
constexpr std::array<const char*, GlobalSettingsModel::kFieldCount> kStoredFields{
    "DeskWidth", "PaddingModules", nullptr, "BorderTemplate", "BorderModules", "LineHeight"};
constexpr std::array<const char*, GlobalSettingsModel::kFieldCount> kDocumentNames{
    "width", "moduleSpacing", "exterior", "containerBorder", "modulesBorder", "lineSpacing"};

} // namespace

const QStringList& GlobalSettingsModel::targetKeys()
{
    static const QStringList keys{QStringLiteral("UcCampHtml_NotApply"), QStringLiteral("UcCampHtml_AllItems"),
                                  QStringLiteral("UcCampHtml_Texts"), QStringLiteral("UcCampHtml_Buttons"),
                                  QStringLiteral("UcCampHtml_Links")};
    return keys;
}

GlobalSettingsModel::GlobalSettingsModel(BuilderWebView* view, QObject* parent)
    : QObject(parent)
    , m_view(view)
    , m_layout(new DesignLayout(view, this))
    , m_layoutTimer(new QTimer(this))
{
    // Single shot, so that a burst of changes ends in one layout.
    m_layoutTimer->setSingleShot(true);
    m_layoutTimer->setInterval(kLayoutDelayMs);
    connect(m_layoutTimer, &QTimer::timeout, m_layout, &DesignLayout::relayout);
}

int GlobalSettingsModel::maximum(Field field)
{
    static constexpr std::array<int, kFieldCount> maxima{1400, 20, 30, 10, 10, 50};
    return maxima[field];
}

int GlobalSettingsModel::clamped(Field field, int value)
{
    // A width of 5000 becomes 1400 and one of 120 becomes 400; a module spacing of 25 becomes 20.
    value = std::clamp(value, 0, maximum(field));
    return field == GlobalWidth ? std::max(value, kMinimumWidth) : value;
}

bool GlobalSettingsModel::isBusy() const
{
    return m_layoutTimer->isActive() || m_layout->isBusy();
}

// A missing view, missing settings and a null value read alike as an empty text, so callers need
// test nothing but isEmpty().
QString GlobalSettingsModel::setting(const char* name) const
{
    if (!m_view || !m_view->settings())
        return {};
    const QVariant value = m_view->settings()->getParameterWithName(QLatin1String(name));
    return value.isNull() ? QString() : value.toString();
}

void GlobalSettingsModel::store(const char* name, const QVariant& value)
{
    if (m_view && m_view->settings())
        m_view->settings()->setParameter(QLatin1String(name), value);
}

void GlobalSettingsModel::setOriginalValues()
{
    if (!m_view || !m_view->settings())
        return;
    // The setters store a bool, whose text is "true" and converts to 0, while a stored number
    // reads as "1"; hence both tests.
    m_responsive = setting("ResponsiveActivated").toInt() != 0 || setting("ResponsiveActivated") == u"true";
    // Stored before the loop, which then reads it like the other fields.
    if (setting("LineHeight").isEmpty())
        store("LineHeight", kDefaultLineHeight);
    for (int field = 0; field < kFieldCount; ++field) {
        if (kStoredFields[field])
            m_values[field] = setting(kStoredFields[field]).toInt();
    }
    m_centred = setting("AlignCenter").toInt() != 0 || setting("AlignCenter") == u"true";
    emit valuesChanged();
}

void GlobalSettingsModel::setExteriorSpace(int pixels)
{
    // The value comes from the document, so it is neither stored, sent back nor laid out.
    m_values[ExteriorSpace] = pixels;
    emit valuesChanged();
}

// Resets the menus' own state; the settings and the document keep their fonts and sizes.
void GlobalSettingsModel::panelDidAppear()
{
    m_fontTarget = 0;
    m_fontValueKey = 0;
    m_sizeTarget = 0;
    m_sizeValueKey = 0;
    m_sizeText.clear();
    emit valuesChanged();
}

void GlobalSettingsModel::setValue(Field field, int value)
{
    writeValue(field, clamped(field, value));
}

void GlobalSettingsModel::setTypedValue(Field field, const QString& text)
{
    bool number = false;
    const int value = text.trimmed().toInt(&number);
    if (!number) {
        // Nothing has changed, but the signal makes the panel show the kept value in place of the
        // typed text.
        emit valuesChanged();
        return;
    }
    setValue(field, value);
}

void GlobalSettingsModel::writeValue(Field field, int value)
{
    // The setting must be stored before the layout is scheduled, because DesignLayout reads the
    // settings and not m_values. Without a view the value is still kept and announced.
    m_values[field] = value;
    if (kStoredFields[field])
        store(kStoredFields[field], value);
    emit valuesChanged();
    if (!m_view)
        return;
    m_view->bridge().call(QStringLiteral("builderDesignValue"),
                          {QLatin1String(kDocumentNames[field]), value, m_centred});
    // Line spacing is the one field that asks no layout.
    if (field != LineSpacing)
        scheduleLayout();
}

void GlobalSettingsModel::scheduleLayout()
{
    // Starting a running timer begins its delay again: changes at 0, 100 and 200 ms give one
    // layout at about 500 ms.
    m_layoutTimer->start();
}

void GlobalSettingsModel::setResponsive(bool on)
{
    QV_LOG_DEBUG("TO DO responsiveDidChange %1", on ? 1 : 0);
    m_responsive = on;
    store("ResponsiveActivated", on);
    emit valuesChanged();
    emit responsiveAsked(on);
}

void GlobalSettingsModel::setAlignmentCentered(bool centred)
{
    m_centred = centred;
    store("AlignCenter", centred);
    emit valuesChanged();
    if (!m_view)
        return;
    m_view->bridge().call(QStringLiteral("builderAlignCentered"), {centred, m_values[GlobalWidth]});
    if (m_view->isCurrentlyMobile())
        m_view->setCSSmobile(true);
}

void GlobalSettingsModel::applyFontFamily(const std::optional<QString>& family, int target, bool save)
{
    const QString written = family.value_or(QStringLiteral("Arial"));
    // Targets 0 and 1 both write the three kinds in the page. Passing save as false also empties
    // the kinds' own settings, so that an older choice for one kind does not outlive a choice for
    // all. "Verdana" on target 1 fills FontFamilyAllElements, empties the other three and makes
    // three calls.
    if (target == 0 || target == 1) {
        store(kFamilyFields[1], target == 0 ? QVariant() : QVariant(written));
        for (int kind = 2; kind <= 4; ++kind)
            applyFontFamily(written, kind, false);
        return;
    }
    if (target < 2 || target > 4)
        return;
    // Without save the setting is emptied, not left as it was.
    store(kFamilyFields[target], save ? QVariant(written) : QVariant());
    if (m_view)
        m_view->bridge().call(QStringLiteral("builderDesignFont"), {QStringLiteral("family"), target, written});
}

void GlobalSettingsModel::applyFontSize(const std::optional<QString>& size, int target, bool save)
{
    if (target == 0 || target == 1) {
        store(kSizeFields[1], target == 0 || !size ? QVariant() : QVariant(*size));
        // The optional is passed on as it is, so that each kind takes its own default when there
        // is no size: 14 for texts, 11 for buttons, 14 for links.
        for (int kind = 2; kind <= 4; ++kind)
            applyFontSize(size, kind, false);
        return;
    }
    if (target < 2 || target > 4)
        return;
    const QString written = size.value_or(QString::number(kDefaultSizes[target]));
    store(kSizeFields[target], save ? QVariant(written) : QVariant());
    if (m_view)
        m_view->bridge().call(QStringLiteral("builderDesignFont"), {QStringLiteral("size"), target, written});
}

void GlobalSettingsModel::chooseFontTarget(int target)
{
    m_fontTarget = std::clamp(target, 0, 4);
    if (m_fontTarget == 0) {
        m_fontValueKey = 0;
        applyFontFamily(std::nullopt, 0, true);
    } else {
        // A family already stored for this target is written to the page again; with none stored,
        // the page stays as it is until a value is chosen.
        const QString family = setting(kFamilyFields[m_fontTarget]);
        if (!family.isEmpty()) {
            const qsizetype index = HTMLutils::fontsArray().indexOf(family);
            if (index >= 0)
                m_fontValueKey = int(index) + 1;
            applyFontFamily(family, m_fontTarget, true);
        } else {
            m_fontValueKey = 0;
        }
        // The stored index starts at all items, one below the target key: texts, key 2, is stored
        // as 1.
        store("SelectedItemPoliceIndex", m_fontTarget - 1);
    }
    emit valuesChanged();
}

void GlobalSettingsModel::chooseFontValue(int key)
{
    const QStringList fonts = HTMLutils::fontsArray();
    // Keys start at 1 for the first font, so a key equal to the size of the list is the last font
    // and is valid.
    if (key < 0 || key > fonts.size())
        return;
    m_fontValueKey = key;
    // Key 0 is the blank entry: the menu moves to it and no family is written.
    if (key != 0)
        applyFontFamily(fonts[key - 1], m_fontTarget, true);
    emit valuesChanged();
}

void GlobalSettingsModel::chooseSizeTarget(int target)
{
    m_sizeTarget = std::clamp(target, 0, 4);
    if (m_sizeTarget == 0) {
        m_sizeValueKey = 0;
        m_sizeText.clear();
        applyFontSize(std::nullopt, 0, true);
    } else {
        // As for the fonts, a stored size is applied again, and it also fills the text field.
        const QString size = setting(kSizeFields[m_sizeTarget]);
        if (!size.isEmpty()) {
            const qsizetype index = HTMLutils::sizesArray().indexOf(size.toInt());
            if (index >= 0)
                m_sizeValueKey = int(index) + 1;
            applyFontSize(size, m_sizeTarget, true);
            m_sizeText = size;
        } else {
            m_sizeValueKey = 0;
            m_sizeText.clear();
        }
        store("SelectedItemSizeIndex", m_sizeTarget - 1);
    }
    emit valuesChanged();
}

void GlobalSettingsModel::chooseSizeValue(int key)
{
    const QList<int> sizes = HTMLutils::sizesArray();
    if (key < 0 || key > sizes.size())
        return;
    m_sizeValueKey = key;
    if (key != 0) {
        m_sizeText = QString::number(sizes[key - 1]);
        applyFontSize(m_sizeText, m_sizeTarget, true);
        emit hoversNeedRefresh();
    } else {
        m_sizeText.clear();
    }
    emit valuesChanged();
}

void GlobalSettingsModel::setTypedSize(const QString& text)
{
    bool number = false;
    const int typed = text.trimmed().toInt(&number);
    if (!number || typed < 0) {
        emit valuesChanged();
        return;
    }
    const int size = std::min(typed, kMaximumTypedSize);
    m_sizeText = QString::number(size);
    const qsizetype index = HTMLutils::sizesArray().indexOf(size);
    // A listed size selects its menu entry, another one gives -1. A typed 70 has already become 64
    // here, so it is 64 that is looked up.
    m_sizeValueKey = index >= 0 ? int(index) + 1 : -1;
    applyFontSize(m_sizeText, m_sizeTarget, true);
    emit valuesChanged();
}

/*
 * Turns a constant table of picture names and text keys into the list of features the cards are
 * built from. Each call looks the texts up and reads the stored states again, so a list already
 * handed out does not follow later switches.
 */
#include "ExtensionsCatalogue.h"

#include "core/Strings.h"
#include "session/ExtensionSwitches.h"

namespace ExtensionsCatalogue {
namespace {

// Holds keys rather than texts, so the table can be constant while the words are looked up at each
// call.
struct Entry
{
    const char* image;
    const char* titleKey;
    const char* descriptionKey;
    const char* linkKey;
};

// In code order.
const Entry Entries[ExtensionSwitches::FeatureCount] = {
    {"extension_split", "UcExtensions_SplitTest", "UcExtensions_SplitTestMessage", "UcExtensions_SplitLink"},
    {"extension_google", "UcExtensions_GoogleAnalytics", "UcExtensions_GoogleAnalyticsMessage",
     "UcExtensions_AnalyticsLink"},
    {"extension_ravensight", "UcSettingsInterface_Preview", "UcSettingsInterface_PreviewMessage",
     "UcExtensions_RavensightLink"},
    {"extension_api", "UcSettingsInterface_Api", "UcSettingsInterface_ApiMessage", "UcExtensions_APILink"},
    {"extension_prestashop", "UcExtensions_PrestashopConnector", "UcExtensions_PrestashopConnectorMessage",
     "UcExtensions_PrestaShopLink"},
    {"extension_magento", "UcExtensions_MagentoConnector", "UcExtensions_MagentoConnectorMessage",
     "UcExtensions_MagentoLink"},
    {"extension_wordpress", "UcExtensions_WordPress", "UcExtensions_WordPressMessage", "UcExtensions_WordPressLink"},
    {"extension_formbuilder", "UcExtensions_FormBuilder", "UcExtensions_FormBuilderMessage",
     "UcExtensions_FormBuilderLink"},
};

// The features that can be switched on from their cards.
constexpr int AvailableCount = ExtensionSwitches::ShopConnector;

} // namespace

QList<Extension> allExtensions(const std::shared_ptr<StoreManager>& store)
{
    QList<Extension> extensions;
    for (int code = 0; code < ExtensionSwitches::FeatureCount; ++code) {
        // The position in the table is the feature code. A row moved out of step would give a card
        // another feature's texts while its switch still changed the flag of its own code.
        const Entry& entry = Entries[code];
        Extension extension;
        extension.extensionCode = code;
        extension.imageName = QLatin1String(entry.image);
        extension.title = Strings::text(QLatin1String(entry.titleKey));
        extension.descriptionText = Strings::text(QLatin1String(entry.descriptionKey));
        extension.learnMoreLink = Strings::text(QLatin1String(entry.linkKey));
        // The bound is exclusive: the shop connector itself is not available, yet its stored state
        // is still read below, where the comparison includes it.
        extension.canExplain = code < AvailableCount;
        extension.available = code < AvailableCount;
        // The connectors after the shop's are not offered yet and count as on.
        extension.on = code <= ExtensionSwitches::ShopConnector ? ExtensionSwitches::state(store, code)
                                                                : std::optional<bool>(true);
        extensions.append(extension);
    }
    return extensions;
}

} // namespace ExtensionsCatalogue

#pragma once

#include <QString>

#include <functional>
#include <memory>
#include <optional>

class BuilderDocumentOperations;
class BuilderEditionPanel;
class BuilderWebView;
class CampaignManager;
class CampaignSendEntity;
class ModelingData;
class Navigator;
class QWidget;
class StoreManager;

// What a panel of the builder screen is made with.
struct BuilderPanelContext
{
    BuilderWebView* webView = nullptr;
    // The screen's operations on its document (none in a panel made without a screen).
    BuilderDocumentOperations* operations = nullptr;
    std::shared_ptr<CampaignManager> campaign; // none in modelling mode
    std::shared_ptr<CampaignSendEntity> send; // none in modelling mode
    bool isSendA = true;
    std::shared_ptr<StoreManager> store;
    bool isModeling = false;
    // Modelling mode: the template's working copy, whose database records the images
    // the panels add (it lives as long as the screen).
    ModelingData* modeling = nullptr;
    Navigator* navigator = nullptr;
    // The global settings ask the screen to offer, or not, its mobile view.
    std::function<void(bool responsive)> responsiveAsked;
};

// The panels of the builder screen, by kind: each area that builds a panel registers its
// factory here once at start-up (as the campaign pages do), so that the screen needs no
// knowledge of the panel classes. The screen makes each panel once, on first use. A
// state whose edition panel is not registered shows the general panel (logged); a
// general slot without a factory stays empty (logged). GUI thread only.
class BuilderPanelRegistry
{
public:
    // The edition panels; the screen's states 1 to 7 show them (2 and 7 the image panel,
    // 4 and 6 the button panel).
    enum class Edition
    {
        Module = 1,
        Image = 2,
        Content = 3,
        Button = 4,
        Social = 5
    };
    // The three collapsible panels of the general column, in their order.
    enum class Slot
    {
        Palette = 1,
        GlobalSettings = 2,
        Colours = 3
    };

    using EditionFactory = std::function<BuilderEditionPanel*(const BuilderPanelContext&, QWidget* parent)>;
    using SlotFactory = std::function<QWidget*(const BuilderPanelContext&, QWidget* parent)>;

    // Replace any factory of the kind; an empty factory removes it.
    static void registerEditionPanel(Edition edition, EditionFactory factory);
    static void registerGeneralPanel(Slot slot, SlotFactory factory);
    static const EditionFactory& editionFactory(Edition edition);
    static const SlotFactory& generalFactory(Slot slot);

    // The edition panel that shows a state (1 to 7); none for 0 and other values.
    static std::optional<Edition> editionForState(int state);
};

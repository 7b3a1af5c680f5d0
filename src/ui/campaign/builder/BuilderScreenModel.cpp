/*
 * Holds the builder's edition state and tells the views about each move through signals; it
 * touches no widget. Edition requests and returns update the element identifiers first, then the
 * state, then ask the panel to load. The static functions are separate calculations that depend
 * only on their arguments.
 */
#include "BuilderScreenModel.h"

#include "core/Log.h"

BuilderScreenModel::PanelLayout BuilderScreenModel::panelLayout(int openIndex, int containerHeight, int titleHeight)
{
    PanelLayout layout;
    const int n = kPanelCount;
    const int step = titleHeight + kPanelSpacing;
    const bool opening = openIndex >= 0 && openIndex < n;
    // The positions are measured upwards from the container's bottom edge, then turned
    // into the widgets' downward ones.
    const auto frame = [containerHeight](int yUp, int height) {
        return QRect(kPanelX, containerHeight - yUp - height, kPanelWidth, height);
    };
    for (int i = 0; i < n; ++i) {
        // Example with height 600, titles of 30 and panel 1 open: the step is 40, panel 0 spans 10
        // to 40, panel 1 spans 50 to 550 and panel 2 spans 560 to 590. The 20 is the gap above the
        // first panel plus the one below the last. Here a container under 100 would give the open
        // panel a negative height.
        if (opening && i == openIndex) {
            layout.frames[i] = frame(step * (n - i - 1) + kPanelSpacing, containerHeight - (step * (n - 1) + 20));
            layout.open[i] = true;
        } else if (opening && i > openIndex) {
            layout.frames[i] = frame(step * (n - i - 1) + kPanelSpacing, titleHeight);
        } else {
            // With none open and titles of 30, the tops are at 10, 50 and 90.
            layout.frames[i] = frame(containerHeight - step * (i + 1), titleHeight);
        }
    }
    return layout;
}

std::optional<int> BuilderScreenModel::firstPanel(int htmlKind, bool isModeling, std::optional<qint64> campaignState)
{
    if (htmlKind == 2)
        return 2;
    // An absent campaign state doesn't equal 0, so it opens nothing outside modelling.
    if (isModeling || campaignState == 0)
        return 0;
    return std::nullopt;
}

bool BuilderScreenModel::leavingChecksUnsubscribeLink(qint64 flag, bool isSendA, bool isModeling, int modules)
{
    if (isModeling || modules <= 0)
        return false;
    // Settings, recipients, split test, then message A's header, creation, HTML and text.
    constexpr qint64 free = 0x1 | 0x4 | 0x8 | 0x10 | 0x20 | 0x80 | 0x100;
    // Message B's header, creation, HTML and text.
    constexpr qint64 freeForB = 0x1000 | 0x2000 | 0x8000 | 0x10000;
    const qint64 exempt = isSendA ? free : (free | freeForB);
    // For flag 0x1000, editing message A gives true, because the bit is not in `free`; editing
    // message B gives false.
    return (flag & exempt) == 0;
}

BuilderScreenModel::BuilderScreenModel(QObject* parent)
    : QObject(parent)
{
}

int BuilderScreenModel::togglePanel(int index)
{
    m_openPanel = index == m_openPanel ? -1 : index;
    return m_openPanel;
}

void BuilderScreenModel::zoneEditRequested(int zone, const QString& elementId)
{
    if (m_readOnly) {
        QV_LOG_DEBUG("BuilderScreenModel : edition refused, the message is read-only");
        return;
    }
    // Sent before the element or state changes, so that directly connected slots write the pending
    // text while the old element is still current. Leaving the content panel through cancelEdition
    // emits it a second time.
    emit stopContentLoop();
    switch (zone) {
    case GlobalTable:
    case Page:
        return cancelEdition();
    case ModuleZone:
        return askForEdition(Module, elementId);
    case ContentBlock:
    case Text:
        return askForEdition(Content, elementId);
    case ImageZone:
        return askForEdition(Image, elementId);
    case ButtonZone:
        return askForEdition(Button, elementId);
    case SocialBlock:
        return askForEdition(Social, elementId);
    default:
        QV_LOG_WARN("BuilderScreenModel : unknown zone kind %1", zone);
    }
}

void BuilderScreenModel::askForEdition(int state, const QString& elementId, bool theme)
{
    if (m_readOnly || state < Module || state > ImageInContent)
        return;
    if (elementId.isEmpty()) {
        QV_LOG_ERROR(state == Social ? "BlocksmithViewController moduleSocialView node pas trouvé !"
                                     : "BlocksmithViewController node pas trouvé !");
        return;
    }
    if (state == ButtonInContent || state == ImageInContent) {
        // The content block being edited is where closing the inner panel returns.
        if (m_state == Content)
            m_contentId = m_elementId;
    } else {
        m_contentId.clear();
    }
    m_elementId = elementId;
    // The state goes out before the load request, so the panel can be shown before it is asked to
    // load; elementId() already gives the new element to both.
    setState(state);
    emit editElement(state, elementId, theme);
    if (state == Content)
        emit startContentLoop();
}

void BuilderScreenModel::cancelEdition()
{
    leave(true, true);
}

void BuilderScreenModel::backToMainMenu()
{
    leave(false, false);
}

// Goes up one level at a time: from a button inside content, a first call returns to the block and
// a second to the general panel.
void BuilderScreenModel::leave(bool closeContent, bool rebuild)
{
    if ((m_state == ButtonInContent || m_state == ImageInContent) && !m_contentId.isEmpty()) {
        m_elementId = m_contentId;
        m_contentId.clear();
        setState(Content);
        emit editElement(Content, m_elementId, false);
        emit startContentLoop();
    } else {
        // Read before setState, which overwrites the state the later test depends on.
        const bool wasContent = m_state == Content;
        m_elementId.clear();
        m_contentId.clear();
        if (wasContent)
            emit stopContentLoop();
        setState(General);
        if (wasContent && closeContent)
            emit closeContentPanel();
    }
    if (rebuild)
        emit hoversNeedRebuild();
}

// Unlike leave, this goes straight to the general panel even from a button or image inside
// content, since the block around it may be gone with the module.
void BuilderScreenModel::didMakeSomethingThatRequiresGoingToInitial()
{
    if (m_state == Content)
        emit stopContentLoop();
    m_elementId.clear();
    m_contentId.clear();
    setState(General);
}

void BuilderScreenModel::setState(int state)
{
    // The signal is sent even when the state is the same, as when one image is chosen after
    // another.
    m_state = state;
    emit stateChanged(state);
}

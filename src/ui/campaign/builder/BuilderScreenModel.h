#pragma once

#include <QObject>
#include <QRect>
#include <QString>

#include <array>
#include <optional>

// The work of the builder screen without widgets: which panel the left column shows (the
// state), the edition requests that move it (from the hover zones of the document and
// from the content panel) and the returns, the read-only mode of a campaign that is no
// longer a draft, and the geometry of the general column's three collapsible panels.
class BuilderScreenModel : public QObject
{
    Q_OBJECT

public:
    // What the left column shows.
    enum State
    {
        General = 0,
        Module = 1,
        Image = 2,
        Content = 3,
        Button = 4,
        Social = 5,
        ButtonInContent = 6,
        ImageInContent = 7
    };
    // The hover zones' kinds.
    enum Zone
    {
        GlobalTable = 0,
        Page = 1,
        ModuleZone = 2,
        ContentBlock = 3,
        Text = 4,
        ImageZone = 5,
        ButtonZone = 6,
        SocialBlock = 7
    };

    static constexpr int kPanelCount = 3;
    static constexpr int kPanelX = 20;
    static constexpr int kPanelWidth = 402;
    static constexpr int kPanelSpacing = 10;
    // The column's width: the panels and their margins.
    static constexpr int kColumnWidth = kPanelX + kPanelWidth + kPanelX;

    // The three panels' frames (Qt coordinates in their container, y downwards) and
    // whether each is open; the title arrow of a closed panel turns by -90 degrees.
    struct PanelLayout
    {
        std::array<QRect, kPanelCount> frames;
        std::array<bool, kPanelCount> open{};
    };
    // With panel `openIndex` (0 to 2) open, or none (-1), in a container of the height,
    // each title bar of the height: an open panel fills the column between the title
    // bars above and below it, 10 points apart; closed ones stack at the top.
    static PanelLayout panelLayout(int openIndex, int containerHeight, int titleHeight);

    // The panel (0 to 2) the screen opens first, or none when the screen is read-only:
    // the colours for a structure just deployed, else the palette in modelling mode or
    // for a draft campaign (State 0).
    static std::optional<int> firstPanel(int htmlKind, bool isModeling, std::optional<qint64> campaignState);

    // Whether leaving the message for the page of that ShownPages flag asks for an
    // unsubscribe link first: never while modelling, nor for a document without module,
    // nor for the campaign's own pages and those of the message edited (and, editing
    // message B, those of message A's header and content).
    static bool leavingChecksUnsubscribeLink(qint64 flag, bool isSendA, bool isModeling, int modules);

    explicit BuilderScreenModel(QObject* parent = nullptr);

    int state() const { return m_state; }
    // The element being edited; the content block around it in states 6 and 7.
    const QString& elementId() const { return m_elementId; }
    const QString& contentId() const { return m_contentId; }

    // A read-only screen opens no panel and takes no request.
    bool isReadOnly() const { return m_readOnly; }
    void setReadOnly(bool readOnly) { m_readOnly = readOnly; }

    // The open collapsible panel (0 to 2), or -1.
    int openPanel() const { return m_openPanel; }
    // A title pressed: its panel opens, or closes when it was the open one. Answers the
    // panel now open.
    int togglePanel(int index);
    void setOpenPanel(int index) { m_openPanel = index; }

    // The press on a hover zone's overlay: the content panel's changes are written first,
    // then the zone's edition opens (the page and global table zones return to the
    // general panel).
    void zoneEditRequested(int zone, const QString& elementId);
    // Opens the edition of a state (1 to 7) on the element. Without an element nothing
    // changes (logged).
    void askForEdition(int state, const QString& elementId, bool theme = false);
    // Leaves the current edition: from a button or image inside content back to the
    // content block, else to the general panel (closing the content panel when it was
    // open); the hover zones are rebuilt.
    void cancelEdition();
    // The back button: as cancelEdition, without closing the content panel nor rebuilding
    // the zones.
    void backToMainMenu();
    // A module was deleted: the general panel.
    void didMakeSomethingThatRequiresGoingToInitial();

signals:
    // The column is to show the panel of the state.
    void stateChanged(int state);
    // The panel of the state is to load the element.
    void editElement(int state, const QString& elementId, bool theme);
    void startContentLoop();
    // The content panel's pending text is to be written now.
    void stopContentLoop();
    void closeContentPanel();
    void hoversNeedRebuild();

private:
    void leave(bool closeContent, bool rebuild);
    void setState(int state);

    int m_state = General;
    QString m_elementId;
    QString m_contentId;
    int m_openPanel = -1;
    bool m_readOnly = false;
};

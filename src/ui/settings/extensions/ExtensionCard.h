#pragma once

#include "ExtensionSwitch.h"
#include "ExtensionsCatalogue.h"

#include "ui/kit/PointingHandCursorButton.h"
#include "ui/kit/StyledLabel.h"

#include <QLabel>
#include <QPointer>
#include <QWidget>

#include <functional>

// One card of the extensions screen: the feature's picture, title and description, a
// learn-more link placed 5 points under the description's text, and either the on/off
// switch with its label (features that can be switched on) or a "soon available" line.
// A switch change shows at once and is handed to `switched`, which answers later whether
// it was stored; the card's entry keeps its state as it was read. A change that could not
// be stored goes back, unless the switch was moved again since. Drawn as a white rounded sheet with a light
// shadow and a grey outline.
class ExtensionCard : public QWidget
{
    Q_OBJECT

public:
    // Hands over the change; `answer` is called (on the GUI thread) with whether it was stored.
    using Answer = std::function<void(bool stored)>;
    using Switched = std::function<void(int extensionCode, bool on, Answer answer)>;
    using LearnMore = std::function<void(const QString& address)>;

    ExtensionCard(const Extension& extension, Switched switched, LearnMore learnMore, QWidget* parent = nullptr);

    static constexpr int MinimumWidth = 282;
    static constexpr int MinimumHeight = 358;
    static constexpr int MaximumHeight = 450;

    const Extension& extension() const { return m_extension; }
    ExtensionSwitch* activateSwitch() const { return m_switch; }
    StyledLabel* activateLabel() const { return m_activateLabel; }
    StyledLabel* availableSoonLabel() const { return m_availableSoon; }
    PointingHandCursorButton* learnMoreButton() const { return m_learnMore; }
    QLabel* descriptionField() const { return m_description; }

    // The switch's action: the label follows, then `switched`; refused, both go back.
    void switchAction();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void layoutCard();
    void showState(bool on);

    Extension m_extension;
    Switched m_switched;
    LearnMore m_openLink;
    QPointer<QLabel> m_image;
    QPointer<StyledLabel> m_title;
    QPointer<QLabel> m_description;
    QPointer<PointingHandCursorButton> m_learnMore;
    QPointer<StyledLabel> m_availableSoon;
    QPointer<StyledLabel> m_activateLabel;
    QPointer<ExtensionSwitch> m_switch;
};

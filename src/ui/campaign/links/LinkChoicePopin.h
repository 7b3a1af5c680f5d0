#pragma once

#include "LinkDesignSettings.h"
#include "ui/kit/Button.h"
#include "ui/kit/DecorativeViews.h"
#include "ui/kit/PointingHandCursorButton.h"
#include "ui/screen/popins/PopinContentController.h"
#include "ui/screen/popins/PopinManager.h"
#include "ui/widgets/QVTokenFieldView.h"

#include <QLabel>
#include <QPointer>

#include <functional>

struct Error;

// What the unsubscribe and web-copy popins share: a choice between the service's page
// and the user's own page (two radios with their explanations, an arrow under the
// chosen one), the own page's address in a merge-tag field, the keep-as-default box,
// and the preview and validate buttons. Validating saves, then runs the ok block and
// closes once the choice is written; closing otherwise saves and runs nothing. A save
// that fails keeps the popin open with its message.
class LinkChoicePopin : public PopinContentController, public QVTokenFieldViewDelegate
{
    Q_OBJECT

public:
    using OkBlock = std::function<void()>;

    LinkChoicePopin(const QString& title, LinkPopinContext context, OkBlock ok);

    // A popin of class Popin, made and shown over the main window (the builder's panels).
    template <typename Popin>
    static std::shared_ptr<Popin> displayWithTitle(const QString& title, LinkPopinContext context, OkBlock ok)
    {
        auto popin = create<Popin>(title, std::move(context), std::move(ok));
        PopinManager::instance().display(popin);
        return popin;
    }

    // Controls, for tests and pictures.
    Button* matrixTemplate() const { return m_matrixTemplate; }
    Button* matrixWeb() const { return m_matrixWeb; }
    QVTokenFieldView* webLink() const { return m_webLink; }
    Button* userChoiceButt() const { return m_userChoiceButt; }
    PointingHandCursorButton* previewButt() const { return m_previewButt; }
    PointingHandCursorButton* getOutButt() const { return m_getOutButt; }
    QLabel* errorLabel() const { return m_errorLabel; }

    // QVTokenFieldViewDelegate
    void textDidChange(QVTokenFieldView* view) override;
    void textHasFocus(QVTokenFieldView*, bool) override {}

public slots:
    void changedPanel(Button* sender);
    void getOut();
    void preview();

protected:
    // The subclass's texts and its service-page panel.
    struct Texts
    {
        QString serviceChoice;
        QString websiteChoice;
        QString serviceInfo;
        QString websiteInfo;
        QString addressTitle;
        QString addressError;
    };
    virtual Texts texts() const = 0;
    // The service choice's own controls (none for the web copy); `parent` is the
    // panel under the choice.
    virtual QWidget* makeServicePanel(QWidget* parent) = 0;
    // The choice the popin edits.
    virtual LinkChoiceState& state() = 0;
    virtual bool canValidate(bool addressIsURL) const = 0;
    using SaveDone = LinkChoiceState::SaveDone;
    // Writes the choice off the GUI thread; `done` hears whether it was saved, and why not.
    virtual void saveChoice(SaveDone done) = 0;
    virtual QString previewAddress() const = 0;
    // The preview button in the service mode.
    virtual bool previewsServicePage() const = 0;

    QWidget* loadView() override;
    void setUpAfterLoad() override;
    // Shows the chosen mode's panel, then checks validity.
    void setCorrectPanel();
    void checkValidity();
    // The height of the service panel.
    static constexpr int kPanelHeight = 120;

    const LinkPopinContext& context() const { return m_context; }

private:
    LinkPopinContext m_context;
    OkBlock m_ok;
    // A validated choice on its way to the disk: another validation waits for it.
    bool m_saving = false;
    QPointer<Button> m_matrixTemplate;
    QPointer<Button> m_matrixWeb;
    QPointer<QLabel> m_leftText;
    QPointer<QLabel> m_rightText;
    QPointer<ArrowUp> m_arrow;
    QPointer<QWidget> m_modeTemplateView;
    QPointer<QWidget> m_modeWebView;
    QPointer<QVTokenFieldView> m_webLink;
    QPointer<Button> m_userChoiceButt;
    QPointer<PointingHandCursorButton> m_previewButt;
    QPointer<PointingHandCursorButton> m_getOutButt;
    QPointer<QLabel> m_errorLabel;
};

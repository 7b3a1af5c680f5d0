#pragma once

#include "LinkChoicePopin.h"
#include "UnsubscribeLinkChoice.h"
#include "ui/kit/TarvonelTextfield.h"
#include "ui/widgets/ScrollButton.h"

// The popin in which the user chooses how the unsubscribe links of a send's message
// behave: the service's page (a look, the administrator address it names, with or
// without a confirmation step) or a page of the user's own site.
class UnsubscribeLinkPopin : public LinkChoicePopin, public ScrollButtonDelegate
{
    Q_OBJECT

public:
    UnsubscribeLinkPopin(const QString& title, LinkPopinContext context, OkBlock ok);

    const UnsubscribeLinkChoice& choice() const { return m_choice; }
    ScrollButton* templateScrollButton() const { return m_templateScrollButton; }
    TarvonelTextfield* templateMail() const { return m_templateMail; }
    Button* templateConfirmButt() const { return m_templateConfirmButt; }

    // ScrollButtonDelegate
    void selectedItem(ScrollButton* button) override;

public slots:
    void confirmationChanged();

protected:
    Texts texts() const override;
    QWidget* makeServicePanel(QWidget* parent) override;
    LinkChoiceState& state() override { return m_choice; }
    bool canValidate(bool addressIsURL) const override { return m_choice.canValidate(addressIsURL); }
    void saveChoice(SaveDone done) override { m_choice.save(std::move(done)); }
    QString previewAddress() const override { return m_choice.previewAddress(); }
    bool previewsServicePage() const override { return true; }
    void setUpAfterLoad() override;

private:
    UnsubscribeLinkChoice m_choice;
    // Whether the popin may be closed without validating: fixed by its first check, so
    // that incomplete settings are completed.
    std::optional<bool> m_isCloseable;
    QPointer<ScrollButton> m_templateScrollButton;
    QPointer<TarvonelTextfield> m_templateMail;
    QPointer<Button> m_templateConfirmButt;
};

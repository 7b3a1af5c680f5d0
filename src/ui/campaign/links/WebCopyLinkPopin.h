#pragma once

#include "LinkChoicePopin.h"
#include "WebCopyLinkChoice.h"

// The popin in which the user chooses where the web-copy links of a send's message
// lead: the copy the service hosts or a page of the user's own site.
class WebCopyLinkPopin : public LinkChoicePopin
{
    Q_OBJECT

public:
    WebCopyLinkPopin(const QString& title, LinkPopinContext context, OkBlock ok);

    const WebCopyLinkChoice& choice() const { return m_choice; }

protected:
    Texts texts() const override;
    QWidget* makeServicePanel(QWidget* parent) override;
    LinkChoiceState& state() override { return m_choice; }
    bool canValidate(bool addressIsURL) const override { return m_choice.canValidate(addressIsURL); }
    void saveChoice(SaveDone done) override { m_choice.save(std::move(done)); }
    QString previewAddress() const override { return m_choice.previewAddress(); }
    bool previewsServicePage() const override { return false; }

private:
    WebCopyLinkChoice m_choice;
};

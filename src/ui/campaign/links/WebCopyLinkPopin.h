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

    // Made and shown over the main window (the builder's panels).
    static std::shared_ptr<WebCopyLinkPopin> displayWithTitle(const QString& title, LinkPopinContext context,
                                                              OkBlock ok);

    const WebCopyLinkChoice& choice() const { return m_choice; }

protected:
    Texts texts() const override;
    QWidget* makeServicePanel(QWidget* parent) override;
    int mode() const override { return m_choice.mode; }
    void setMode(int mode) override { m_choice.mode = mode; }
    QString address() const override { return m_choice.address; }
    void setAddress(const QString& address) override { m_choice.address = address; }
    bool keepAsDefault() const override { return m_choice.keepAsDefault; }
    void setKeepAsDefault(bool keep) override { m_choice.keepAsDefault = keep; }
    bool canValidate(bool addressIsURL) const override { return m_choice.canValidate(addressIsURL); }
    bool save(QString* message) override;
    QString previewAddress() const override { return m_choice.previewAddress(); }
    bool previewsServicePage() const override { return false; }

private:
    WebCopyLinkChoice m_choice;
};

#pragma once

#include <QPointer>
#include <QStringList>

#include <memory>

class CampaignSendSettingEntity;
class QVTokenFieldView;
class QWidget;

// What the panels of the message header page tell the page. One interface serves the
// five panels; each sends the messages that concern it.
class MessageHeaderPanelDelegate
{
public:
    virtual ~MessageHeaderPanelDelegate() = default;
    // A panel's height changed: the page lays itself out again.
    virtual void viewResizing(QWidget* panelView) = 0;
    // A panel's validity changed.
    virtual void updateIsValid() = 0;
    // A subject field gained or lost the focus.
    virtual void objectViewHasFocus(bool focus) { (void)focus; }
    // An address field (or the company) gained or lost the focus: no symbols there.
    virtual void fieldWithSymbolsHasFocused(bool focus) { (void)focus; }
    // A name field gained or lost the focus.
    virtual void nameFieldWithSymbolsHasFocused(bool focus) { (void)focus; }
    // The first sender's raw address or name changed; byUser tells a user's edit from
    // the panel showing its stored values.
    virtual void recipientsEmailDidChanged(const QString& text, bool byUser) { (void)text, (void)byUser; }
    virtual void recipientsAliasDidChanged(const QString& text, bool byUser) { (void)text, (void)byUser; }
};

// What the page reads and sets on each of its four field panels (subject, sender,
// reply-to, advanced fields).
class MessageHeaderFieldPanel
{
public:
    virtual ~MessageHeaderFieldPanel() = default;

    MessageHeaderPanelDelegate* delegate2() const { return m_delegate2; }
    void setDelegate2(MessageHeaderPanelDelegate* delegate) { m_delegate2 = delegate; }
    const std::shared_ptr<CampaignSendSettingEntity>& sendSettingObject() const { return m_sendSettingObject; }
    void setSendSettingObject(const std::shared_ptr<CampaignSendSettingEntity>& settings)
    {
        m_sendSettingObject = settings;
    }
    const QStringList& tokenList() const { return m_tokenList; }
    virtual void setTokenList(const QStringList& tokens) { m_tokenList = tokens; }

    // The panel's merge-tag field that has the keyboard focus, or none.
    virtual QVTokenFieldView* getTokenFieldViewWithFocus() const = 0;
    virtual bool testIsValidViewController() const = 0;
    bool isValidViewController() const { return m_isValidViewController; }
    void setIsValidViewController(bool valid) { m_isValidViewController = valid; }

protected:
    // Stores the panel's validity; a change tells the page.
    void updateValidity()
    {
        const bool valid = testIsValidViewController();
        if (valid == m_isValidViewController)
            return;
        m_isValidViewController = valid;
        if (m_delegate2)
            m_delegate2->updateIsValid();
    }

    // While a panel shows stored values, the changes its fields report are not the
    // user's: nothing is written for them.
    class Filling
    {
    public:
        explicit Filling(MessageHeaderFieldPanel& panel)
            : m_panel(panel)
            , m_was(panel.m_filling)
        {
            m_panel.m_filling = true;
        }
        ~Filling() { m_panel.m_filling = m_was; }
        Filling(const Filling&) = delete;
        Filling& operator=(const Filling&) = delete;

    private:
        MessageHeaderFieldPanel& m_panel;
        bool m_was;
    };
    bool isFilling() const { return m_filling; }

private:
    MessageHeaderPanelDelegate* m_delegate2 = nullptr;
    std::shared_ptr<CampaignSendSettingEntity> m_sendSettingObject;
    QStringList m_tokenList;
    bool m_isValidViewController = false;
    bool m_filling = false;
};

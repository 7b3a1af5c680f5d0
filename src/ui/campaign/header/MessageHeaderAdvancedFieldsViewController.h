/*
 * Declares a panel that plays three parts: a page of the campaign screen, a field panel the header
 * page can ask about focus and validity, and the delegate of its own token fields. The hidden
 * flags are the panel's layout state; the page changes them through the show methods and reads
 * them back to arrange itself. The widgets exist only once loadView() has run, whereas the flags
 * are valid from construction.
 */
#pragma once

#include "MessageHeaderPanel.h"
#include "ui/campaign/CampaignRightViewController.h"
#include "ui/kit/StyledLabel.h"
#include "ui/widgets/QVTokenFieldView.h"
#include "ui/widgets/ScrollButton.h"

#include <QPointer>

// The advanced fields panel of the message header page: carbon copy (address and
// name), company and priority of the page's message, each in a section that the page's
// advanced-fields menu shows or hides. The CC address is stored as the user types; the
// rest when the page is left, a draft only.
class MessageHeaderAdvancedFieldsViewController : public SplittedCampaignRightViewController,
                                                  public MessageHeaderFieldPanel,
                                                  public QVTokenFieldViewDelegate
{
    Q_OBJECT

public:
    // Height of one section in pixels; loadView() uses it both for the panel's height and for
    // placing each section from its bottom edge.
    static constexpr int SectionHeight = 63;

    MessageHeaderAdvancedFieldsViewController(const std::shared_ptr<StoreManager>& store,
                                              const std::shared_ptr<CampaignManager>& campaign,
                                              Screen* campaignsViewController, bool isSendA);

    void viewDidAppear() override;
    // The point where the values are stored, so it must run before the page's widgets go away.
    void viewWillDisappear() override;

    bool ccViewHidden() const { return m_ccHidden; }
    bool companyViewHidden() const { return m_companyHidden; }
    bool priorityViewHidden() const { return m_priorityHidden; }
    // Each takes the hidden flag; the page lays out again.
    void showCopieCarbone(bool hidden);
    void showSociete(bool hidden);
    void showPriority(bool hidden);
    // True until one of the show methods is called with false, and true again when the last shown
    // section is hidden.
    bool isHidden() const { return m_ccHidden && m_companyHidden && m_priorityHidden; }
    // Resets the border of the three token fields to the unselected look; call it only once the
    // view is loaded.
    void updateView();

    QVTokenFieldView* getTokenFieldViewWithFocus() const override;
    // Depends on the CC address alone; name, company and priority cannot make the panel invalid.
    bool testIsValidViewController() const override;

    // The widget getters return null before the view is loaded.
    StyledLabel* titleView() const { return m_titleView; }
    QWidget* ccView() const { return m_ccView; }
    QWidget* companyView() const { return m_companyView; }
    QWidget* priorityView() const { return m_priorityView; }
    StyledLabel* adressCCTitle() const { return m_adressCCTitle; }
    StyledLabel* nameCCTitle() const { return m_nameCCTitle; }
    QVTokenFieldView* adressCCTokenFieldView() const { return m_adressCCTokenFieldView; }
    QVTokenFieldView* nameCCTokenFieldView() const { return m_nameCCTokenFieldView; }
    QVTokenFieldView* companyTokenFieldView() const { return m_companyTokenFieldView; }
    ScrollButton* priorityScrollButton() const { return m_priorityScrollButton; }
    QWidget* horizontalSeparator() const { return m_horizontalSeparator; }

    // QVTokenFieldViewDelegate
    void textDidChange(QVTokenFieldView* view) override;
    void textHasFocus(QVTokenFieldView* view, bool focus) override;

protected:
    QWidget* loadView() override;

private:
    void configCarbonCopy(QWidget* parent);
    void configCompany(QWidget* parent);
    void configPriority(QWidget* parent);
    // Takes the flag by reference, so the section passed and the flag passed must belong together.
    void showSection(QWidget* section, bool& hiddenState, bool hidden);

    // The starting values agree with loadView(), which hides each section after building it.
    bool m_ccHidden = true;
    bool m_companyHidden = true;
    bool m_priorityHidden = true;
    // The widgets belong to the view's widget tree; a QPointer turns null when its widget is
    // destroyed with that tree.
    QPointer<StyledLabel> m_titleView;
    QPointer<QWidget> m_ccView;
    QPointer<QWidget> m_companyView;
    QPointer<QWidget> m_priorityView;
    QPointer<StyledLabel> m_adressCCTitle;
    QPointer<StyledLabel> m_nameCCTitle;
    QPointer<StyledLabel> m_companyTitle;
    QPointer<StyledLabel> m_priorityTitle;
    QPointer<QVTokenFieldView> m_adressCCTokenFieldView;
    QPointer<QVTokenFieldView> m_nameCCTokenFieldView;
    QPointer<QVTokenFieldView> m_companyTokenFieldView;
    QPointer<ScrollButton> m_priorityScrollButton;
    QPointer<QWidget> m_horizontalSeparator;
};

// The layout pass of the message header page: each panel's controls sized to the
// page's width (never wider than one 1020-point line), then the panels stacked from
// the top: subject, sender and recipient, reply-to, advanced fields, preview.
#include "MessageHeaderViewController.h"

#include "MessageHeaderAdvancedFieldsViewController.h"
#include "MessageHeaderFields.h"
#include "MessageHeaderObjectViewController.h"
#include "MessageHeaderPreviewViewController.h"
#include "MessageHeaderRecipientsFieldsViewController.h"
#include "MessageHeaderReplyFieldsViewController.h"
#include "campaigns/CampaignSendEntities.h"
#include "core/Log.h"
#include "core/Strings.h"
#include "ui/kit/FontManager.h"
#include "ui/kit/StyledLabel.h"
#include "ui/shell/toolbar/Toolbar.h"
#include "ui/widgets/QVTokenFieldView.h"
#include "ui/widgets/ScrollButton.h"

#include <algorithm>

namespace {

constexpr int WidestLine = 1020;
constexpr int FieldGap = 18;
// Distance from the advanced panel's top to the bottom of its first, second and third
// shown section.
constexpr int AdvancedSectionOffsets[] = {125, 193, 251};

// Keeps the height and floors the width at 0, since the widths worked out below turn negative on a
// very narrow page.
void setWidth(QWidget* widget, int width)
{
    widget->resize(std::max(0, width), widget->height());
}

void setX(QWidget* widget, int x)
{
    widget->move(x, widget->y());
}

// The text in the label's width: cut to its first characters and "..." when too wide.
QString fittedText(const QString& text, int style, int width)
{
    const auto widthOf = [style](const QString& t) { return FontManager::styledText(t, style).size().width(); };
    if (widthOf(text) <= width)
        return text;
    // Drops one character at a time until the prefix fits, then gives up three more for the dots:
    // if 10 characters fit, 7 are shown with "...". With 3 or fewer fitting there is no room for
    // dots, so the bare prefix is returned.
    qsizetype n = text.size();
    while (n > 0 && widthOf(text.left(n)) > width)
        --n;
    return n > 3 ? text.left(n - 3) + QStringLiteral("...") : text.left(n);
}

} // namespace

void MessageHeaderViewController::layoutPage()
{
    QV_LOG_DEBUG("MessageHeaderViewController - LAYOUT");
    QWidget* page = view();
    m_toolbar->setGeometry(0, 0, page->width(), m_toolbar->height());
    m_scrollView->setGeometry(0, m_toolbar->height(), page->width(), page->height() - m_toolbar->height());
    const int pageWidth = page->width();
    const int width = std::min(pageWidth, WidestLine);

    // Each layout call sizes its panel's controls and returns the panel's height. The five heights
    // are needed before anything is placed, because the content's height is their sum; a hidden
    // advanced or preview panel adds 0.
    const int preview = int(layoutPreviewView(width));
    const int advanced = int(layoutAdvancedView(width));
    const int reply = int(layoutReplyView(width));
    const int recipients = int(layoutRecipientsView(width));
    const int subject = int(layoutSubjectView(width));
    m_contentScrollView->setGeometry(0, 0, m_contentScrollView->width(),
                                     preview + advanced + reply + recipients + subject);
    // The content takes the viewport's width, read after the new height is set, so a change of the
    // viewport caused by that height is already counted.
    m_contentScrollView->resize(m_scrollView->viewport()->width(), m_contentScrollView->height());

    int y = 0;
    // Stacks the panels by a running y: with a subject panel of 110, the sender panel starts at
    // 110, and the next one at 110 plus the sender panel's height.
    const auto place = [&](QWidget* panel, int height) {
        if (!panel)
            return;
        panel->setGeometry(0, y, pageWidth, height);
        y += height;
    };
    place(m_objectFieldsViewController->view(), subject);
    place(m_recipientFieldsViewController->view(), recipients);
    place(m_replyFieldsViewContoller->view(), reply);
    if (advanced > 0)
        place(m_advancedFieldsViewController->view(), advanced);
    // A preview of height 0 is skipped and keeps its geometry. Its own height is read back as the
    // result on the next pass, so placing a hidden preview at 0 would lose the height it needs
    // when shown again.
    if (preview > 0)
        place(m_previewFieldsViewController->view(), preview);
}

float MessageHeaderViewController::layoutPreviewView(int width)
{
    QWidget* view = m_previewFieldsViewController->view();
    m_previewFieldsViewController->layoutColumns(width);
    // isHidden tests the panel's own flag, so a preview on a page that is not on screen yet still
    // counts its height.
    return view->isHidden() ? 0 : float(view->height());
}

float MessageHeaderViewController::layoutAdvancedView(int width)
{
    MessageHeaderAdvancedFieldsViewController* panel = m_advancedFieldsViewController.get();
    QWidget* view = panel->view();
    if (panel->isHidden()) {
        view->hide();
        return 0;
    }
    view->show();
    const int x = panel->adressCCTitle()->x();
    // The width of the line right of the title. Each field gets half of it less 9, half of the
    // 18-point gap: at width 1020 with the title at x 20, a is 969 and both fields are 475 wide,
    // 968 with the gap.
    const int a = int(-31 - x) + width;
    QVTokenFieldView* address = panel->adressCCTokenFieldView();
    QVTokenFieldView* name = panel->nameCCTokenFieldView();
    setWidth(address, a / 2 - 9);
    name->setGeometry(address->x() + address->width() + FieldGap, name->y(), a / 2 - 9, name->height());
    setX(panel->nameCCTitle(), name->x() - 2);
    setWidth(panel->companyTokenFieldView(), a);
    setWidth(panel->priorityScrollButton(), a);

    const int shown =
        int(!panel->ccViewHidden()) + int(!panel->companyViewHidden()) + int(!panel->priorityViewHidden());
    const int height = 80 + MessageHeaderAdvancedFieldsViewController::SectionHeight * shown;
    view->resize(view->width(), height);
    for (QWidget* section : {panel->ccView(), panel->companyView(), panel->priorityView()})
        setWidth(section, view->width());
    panel->horizontalSeparator()->setGeometry(0, height - 1, view->width(), 1);
    // The sections stand below the title in the order CC, company, priority.
    const int section = MessageHeaderAdvancedFieldsViewController::SectionHeight;
    if (!panel->companyViewHidden()) {
        // The index is the number of shown sections above this one, and the offset is a bottom
        // edge, so the section's height is taken off to get its top. With CC hidden, company ends
        // at 125 and priority at 193; with all three shown, priority ends at 251.
        const int i = panel->ccViewHidden() ? 0 : 1;
        setX(panel->companyView(), 0);
        panel->companyView()->move(0, AdvancedSectionOffsets[i] - section);
    }
    if (!panel->priorityViewHidden()) {
        const int j = int(!panel->ccViewHidden()) + int(!panel->companyViewHidden());
        panel->priorityView()->move(0, AdvancedSectionOffsets[j] - section);
    }
    return float(height);
}

float MessageHeaderViewController::layoutReplyView(int width)
{
    MessageHeaderReplyFieldsViewController* panel = m_replyFieldsViewContoller.get();
    QWidget* view = panel->view();
    const int x = panel->replyAddressTitle()->x();
    // At width 1020 with the title at x 20, a is 948 and each field 474 wide.
    const int a = int(-18 - x - 34) + width;
    const int half = a / 2;
    QVTokenFieldView* address = panel->replyAddressField();
    setWidth(address, half);
    setWidth(panel->replyAddressFieldTitle(), address->width());
    StyledLabel* nameTitle = panel->replyNameFieldTitle();
    setX(nameTitle, address->x() + address->width() + FieldGap);
    QVTokenFieldView* name = panel->replyNameField();
    name->setGeometry(nameTitle->x() + 2, name->y(), half, name->height());
    // The title is fitted from the full text on each pass, after its width is set; reusing the
    // shown text would leave a title cut on a narrow page short when the page widens.
    MessageHeaderFields::setLabelText(panel->replyAddressFieldTitle(),
                                      fittedText(Strings::text(QStringLiteral("UcCampHeader_ReplyToEmail")), 253,
                                                 panel->replyAddressFieldTitle()->width()),
                                      253);
    return float(view->height());
}

float MessageHeaderViewController::layoutRecipientsView(int width)
{
    MessageHeaderRecipientsFieldsViewController* panel = m_recipientFieldsViewController.get();
    QWidget* view = panel->view();
    const bool senderB = panel->hasSenderB();
    const bool recipientPart = panel->recipientPartShown();
    // These groups start hidden and only those stacked below are shown again, so a second sender
    // or recipient part that no longer applies disappears.
    for (QWidget* group : {panel->senderAView(), panel->senderBView(), panel->recipientDisplayButtonView(),
                           panel->recipientFieldsView(), panel->separatorView()})
        group->hide();

    const int x = panel->titleSenderRecipient()->x();
    const int a = int(-18 - x - 36) + width;
    const int half = a / 2;
    QVTokenFieldView* nameA = panel->nameSenderA();
    QVTokenFieldView* addressA = panel->addressSenderA();
    StyledLabel* domainA = panel->domainAddressSenderA();
    setWidth(nameA, half);
    // The test reads the label's own hidden flag; the group hidden just above does not affect it,
    // as it would with isVisible.
    if (domainA->isHidden()) {
        setWidth(addressA, nameA->width());
        setX(nameA, addressA->x() + addressA->width() + FieldGap + 2);
    } else {
        // The address and its domain label share one half. With a half of 473 and a label of 120,
        // the address is 353 wide, the label starts 4 after it and the name 18 after the label.
        setWidth(addressA, half - domainA->width());
        setX(domainA, addressA->x() + addressA->width() + 4);
        setX(nameA, domainA->x() + domainA->width() + FieldGap);
    }
    setX(panel->subtitleNameSenderA(), nameA->x() - 2);
    // The second sender's controls copy the first one's horizontal places, so this must come after
    // those are settled.
    if (senderB) {
        panel->nameSenderB()->setGeometry(nameA->x(), panel->nameSenderB()->y(), nameA->width(), nameA->height());
        setX(panel->subtitleNameSenderB(), nameA->x() - 2);
        panel->addressSenderB()->resize(addressA->size());
        setX(panel->domainAddressSenderB(), domainA->x());
    }
    panel->nameRecipient()->setGeometry(nameA->x(), panel->nameRecipient()->y(), nameA->width(), nameA->height());
    setX(panel->subtitleNameRecipient(), panel->subtitleNameSenderA()->x());
    setWidth(panel->recipientAddress(), half);

    // Stacked from the top: first sender, second sender, the check button's line, the
    // recipient part and the separator.
    QList<QWidget*> groups{panel->senderAView()};
    if (senderB)
        groups << panel->senderBView();
    groups << panel->recipientDisplayButtonView();
    if (recipientPart)
        groups << panel->recipientFieldsView();
    groups << panel->separatorView();
    int y = 0;
    for (QWidget* group : std::as_const(groups)) {
        group->setGeometry(0, y, view->width(), group->height());
        group->show();
        y += group->height();
    }
    view->resize(view->width(), y);
    for (QWidget* group : std::as_const(groups))
        setWidth(group, view->width());
    return float(y);
}

float MessageHeaderViewController::layoutSubjectView(int width)
{
    MessageHeaderObjectViewController* panel = m_objectFieldsViewController.get();
    QWidget* view = panel->view();
    const bool split = MessageHeaderFields::splitKind(m_sendSettingObject.get()) == MessageHeaderFields::SplitSubject;
    const int x = panel->titleA()->x();
    const int w = int(-33 - x) + width;
    const int height = split ? 200 : 110;
    view->resize(view->width(), height);
    panel->horizontalSeparator()->setGeometry(0, height - 1, view->width(), 1);
    // For a field 32 high, the top comes to 200 - 92 - 32 = 76 in a split, just under title A, and
    // to 110 - 30 - 32 = 48 otherwise. Title A must be hidden in the second case, where the field
    // covers its place.
    QVTokenFieldView* fieldA = panel->tokenFieldViewA();
    // The first field's bottom stands 92 points (split) or 30 points above the panel's foot.
    fieldA->setGeometry(fieldA->x(), height - (split ? 92 : 30) - fieldA->height(), w, fieldA->height());
    setWidth(panel->tokenFieldViewB(), w);
    panel->titleA()->setVisible(split);
    panel->titleB()->setVisible(split);
    panel->tokenFieldViewB()->setVisible(split);
    panel->tokenFieldViewB()->controller()->tokenField()->setUnselectedBorder();
    return float(height);
}

/*
 * Builds a section header from two buttons and passes their actions to a delegate. The arrow's
 * state is mirrored in the shared section object: a toggle writes it there before the delegate is
 * told, and refreshStateOpeningButton copies it back to the arrow. Without a section or a
 * delegate, that part of the work is skipped.
 */
#include "ListsSectionTableCellView.h"

#include "DRSectionButton.h"
#include "lists/ListContactEntity.h"
#include "ui/kit/ImageButtonCells.h"
#include "ui/widgets/SelectAllButton.h"

ListsSectionTableCellView::ListsSectionTableCellView(QWidget* parent)
    : QVTableCellView(parent)
    , m_openSectionButton(new DRSectionButton(this))
    , m_selectAllButton(new SelectAllButton(this))
{
    m_selectAllButton->setCell(std::make_unique<SelectAllButtonCell>());
    m_selectAllButton->setBordered(false);
    // Targets are given by method name, which the compiler doesn't check: renaming the method
    // means changing this string too.
    m_selectAllButton->setTarget(this, "actionSelectAllContentSection");
    m_openSectionButton->setObjectName(QStringLiteral("openSectionButton"));
    m_openSectionButton->setFrame(QRectF(30, 5, 20, 20));
    m_openSectionButton->setState(true);
    m_openSectionButton->setTarget(this, "actionExpandCategory");
    m_openSectionButton->raise();
}

void ListsSectionTableCellView::setSectionContact(std::shared_ptr<ListContactEntity> contact)
{
    // The section's stored state is overwritten with true, so an earlier false one doesn't survive
    // this call.
    m_sectionContact = std::move(contact);
    if (m_sectionContact)
        m_sectionContact->stateOpeningButton = true;
    m_openSectionButton->setState(true);
}

void ListsSectionTableCellView::refreshStateOpeningButton()
{
    if (m_sectionContact)
        m_openSectionButton->setState(m_sectionContact->stateOpeningButton);
}

void ListsSectionTableCellView::refreshWithWidth(int width)
{
    // With a width of 200 the strip spans x 0 to 200 and the arrow 210 to 230.
    m_openSectionButton->setFrame(QRectF(width + 10, 5, 20, 20));
    m_selectAllButton->setFrame(QRectF(0, 1, width, 26));
}

void ListsSectionTableCellView::actionExpandCategory(QObject* sender)
{
    if (!sender) {
        // An arrow whose state is already false ends here, so repeated calls without a sender
        // don't tell the delegate again.
        if (!m_openSectionButton->state())
            return;
        m_openSectionButton->setState(false);
    }
    const bool on = m_openSectionButton->state();
    if (m_sectionContact)
        m_sectionContact->stateOpeningButton = on;
    if (m_delegate)
        m_delegate->actionExpandCategory(this, !on);
}

void ListsSectionTableCellView::actionSelectAllContentSection(QObject*)
{
    if (m_delegate)
        m_delegate->actionSelectAllContentSection(this);
}

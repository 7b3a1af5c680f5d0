#pragma once

#include "ui/widgets/TableCells.h"

#include <memory>

class DRSectionButton;
class ListContactEntity;
class ListsSectionTableCellView;
class SelectAllButton;

class ListsSectionTableCellViewDelegate
{
public:
    virtual ~ListsSectionTableCellViewDelegate() = default;
    virtual void actionExpandCategory(ListsSectionTableCellView* cell, bool open) = 0;
    virtual void actionSelectAllContentSection(ListsSectionTableCellView* cell) = 0;
};

// The header cell of a section of rows: its arrow opens and closes the section (the
// arrow's state kept in the section's row object), its strip selects the section's rows.
class ListsSectionTableCellView : public QVTableCellView
{
    Q_OBJECT

public:
    explicit ListsSectionTableCellView(QWidget* parent = nullptr);

    std::shared_ptr<ListContactEntity> sectionContact() const { return m_sectionContact; }
    void setSectionContact(std::shared_ptr<ListContactEntity> contact);
    void setDelegate(ListsSectionTableCellViewDelegate* delegate) { m_delegate = delegate; }
    DRSectionButton* openSectionButton() const { return m_openSectionButton; }
    SelectAllButton* selectAllButton() const { return m_selectAllButton; }

    void refreshStateOpeningButton();
    // The arrow 10 points after the width, the strip over it.
    void refreshWithWidth(int width);
    // From a click (the arrow already toggled), or without one: closes an open arrow.
    Q_INVOKABLE void actionExpandCategory(QObject* sender = nullptr);
    Q_INVOKABLE void actionSelectAllContentSection(QObject* sender = nullptr);

private:
    std::shared_ptr<ListContactEntity> m_sectionContact;
    DRSectionButton* m_openSectionButton;
    SelectAllButton* m_selectAllButton;
    ListsSectionTableCellViewDelegate* m_delegate = nullptr;
};

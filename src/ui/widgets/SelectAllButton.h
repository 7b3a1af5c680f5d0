#pragma once

#include "ui/kit/Button.h"

#include <QVariant>

// The select-all button, drawn by a SelectAllButtonCell; screens using it for a section
// keep that section and its button with it.
class SelectAllButton : public Button
{
    Q_OBJECT

public:
    explicit SelectAllButton(QWidget* parent = nullptr);

    QVariant section() const { return m_section; }
    void setSection(const QVariant& section) { m_section = section; }
    QVariant sectionButton() const { return m_sectionButton; }
    void setSectionButton(const QVariant& button) { m_sectionButton = button; }

private:
    QVariant m_section;
    QVariant m_sectionButton;
};

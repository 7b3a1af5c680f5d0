#pragma once

#include "html/JsonWizardProperties.h"
#include "storage/BaseEntity.h"

#include <optional>

// The builder's design settings as the campaign rows (WizardContent) and the template
// rows (TemplateContent) share them: the same design columns, set from the builder's
// JSON properties and copied from one row to the other by column name.
namespace DesignSettings {

// The builder's default properties, read once from the resource "initialSettings";
// nothing when it cannot be read.
const std::optional<JsonWizardProperties>& defaultProperties();

// Sets the layout columns (ResponsiveActivated, DeskWidth, AlignCenter, PaddingModules,
// BorderTemplate, BorderModules, LineHeight), the three style flags, Theme_ID and the
// eleven colours. Flags are true only for the exact text "true"; numbers are the
// text's leading integer (0 when it has none). Fonts, menu indexes, the Custom flags
// and the link settings are left as they are. Without properties the flags become
// false, the numbers 0 and the colours absent.
void applyWizardProperties(BaseEntity& row, const std::optional<JsonWizardProperties>& properties);

enum IdentifierCopy
{
    KeepTargetID,
    CopyID
};
// Copies every column of the source that the target also has, absent values included,
// each independently of the others; the "ID" column only with CopyID.
void copyColumns(const BaseEntity& source, BaseEntity& target, IdentifierCopy identifier);

} // namespace DesignSettings

// The base of the two design-settings rows: the design operations the builder's
// settings object calls on either.
template <typename Derived> class DesignSettingsEntity : public Entity<Derived>
{
public:
    // The builder's default design (resource "initialSettings").
    void setDefaultValues() { withWizardProperties(DesignSettings::defaultProperties()); }
    // Layout, theme identifier and colours from the properties; nothing else changes.
    // Without properties those columns become false, 0 or absent.
    void withWizardProperties(const std::optional<JsonWizardProperties>& properties)
    {
        DesignSettings::applyWizardProperties(*this, properties);
    }
    // A column by its exact name; absent for a name the row does not have.
    QVariant getParameterWithName(const QString& name) const { return this->value(name); }
    // Stores the value as it is; a name the row does not have is ignored.
    void setParameter(const QString& name, const QVariant& object) { this->setValue(name, object); }
};

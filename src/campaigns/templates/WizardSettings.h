#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QVariant>

#include <memory>

class CampaignObjectEntity;
class CampaignWizardContentEntity;
class TemplateImageEntity;
class TemplateTemplateContentEntity;

// The design settings of one builder document: the settings row of a send's content
// (WizardContent) or of a template (TemplateContent), read and written by setting
// name. Reads prefer the campaign row; writes go to every row held that has the
// setting. Settings without a row read nothing and ignore every write. The row is
// stored by its owner (the campaign's or the template's save), never here.
class WizardSettings
{
public:
    // A new campaign row with the builder's default design.
    static WizardSettings forBlocksmith();
    // A new template row (fresh identifier, default design), with no template images.
    static WizardSettings forModeling();

    WizardSettings() = default;
    explicit WizardSettings(std::shared_ptr<CampaignWizardContentEntity> campaignRow);
    explicit WizardSettings(std::shared_ptr<TemplateTemplateContentEntity> templateRow);

    const std::shared_ptr<CampaignWizardContentEntity>& campaignRow() const { return m_campaignRow; }
    const std::shared_ptr<TemplateTemplateContentEntity>& templateRow() const { return m_templateRow; }

    // The value of the setting; invalid when no row held has it.
    QVariant getParameterWithName(const QString& name) const;
    void setParameter(const QString& name, const QVariant& value);

    // Every design setting by name, for the page that applies them (absent ones left out).
    QJsonObject toJson() const;

    // The builder's default design again (layout, theme and colours; nothing else).
    void setDefaultValues();

    // The template row takes over every column of the campaign row, its identifier
    // included; nothing without a template row.
    void initTemplateSettingsFromCampaignSettings(const CampaignWizardContentEntity& campaignRow);

    // Rebuilds the template images from a send's Object rows: one image per object, named
    // "obj-<object ID>-<file name of its URI>" and pointing at the template row.
    void addTemplateImagesFromObjects(const QList<std::shared_ptr<CampaignObjectEntity>>& objects);
    const QList<std::shared_ptr<TemplateImageEntity>>& getTemplateImages() const { return m_templateImages; }

private:
    std::shared_ptr<CampaignWizardContentEntity> m_campaignRow;
    std::shared_ptr<TemplateTemplateContentEntity> m_templateRow;
    QList<std::shared_ptr<TemplateImageEntity>> m_templateImages;
};

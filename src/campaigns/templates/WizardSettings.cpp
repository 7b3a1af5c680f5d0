#include "WizardSettings.h"

#include "TemplateEntities.h"
#include "TemplateTemplateContentEntity.h"
#include "campaigns/CampaignContentEntities.h"

WizardSettings WizardSettings::forBlocksmith()
{
    return WizardSettings(std::make_shared<CampaignWizardContentEntity>());
}

WizardSettings WizardSettings::forModeling()
{
    return WizardSettings(std::make_shared<TemplateTemplateContentEntity>());
}

WizardSettings::WizardSettings(std::shared_ptr<CampaignWizardContentEntity> campaignRow)
    : m_campaignRow(std::move(campaignRow))
{
}

WizardSettings::WizardSettings(std::shared_ptr<TemplateTemplateContentEntity> templateRow)
    : m_templateRow(std::move(templateRow))
{
}

QVariant WizardSettings::getParameterWithName(const QString& name) const
{
    if (m_campaignRow && m_campaignRow->schema().indexOf(name) >= 0)
        return m_campaignRow->getParameterWithName(name);
    if (m_templateRow && m_templateRow->schema().indexOf(name) >= 0)
        return m_templateRow->getParameterWithName(name);
    return {};
}

void WizardSettings::setParameter(const QString& name, const QVariant& value)
{
    if (m_campaignRow)
        m_campaignRow->setParameter(name, value);
    if (m_templateRow)
        m_templateRow->setParameter(name, value);
}

QJsonObject WizardSettings::toJson() const
{
    QJsonObject settings;
    for (const EntityColumn& column : CampaignWizardContentEntity::entitySchema().columns()) {
        const QString& name = column.name;
        const QVariant value = getParameterWithName(name);
        if (value.isValid() && !value.isNull())
            settings.insert(name, QJsonValue::fromVariant(value));
    }
    return settings;
}

void WizardSettings::setDefaultValues()
{
    if (m_campaignRow)
        m_campaignRow->setDefaultValues();
    if (m_templateRow)
        m_templateRow->setDefaultValues();
}

void WizardSettings::initTemplateSettingsFromCampaignSettings(const CampaignWizardContentEntity& campaignRow)
{
    if (m_templateRow)
        m_templateRow->takeDataFromCampaignWizard(campaignRow);
}

void WizardSettings::addTemplateImagesFromObjects(const QList<std::shared_ptr<CampaignObjectEntity>>& objects)
{
    m_templateImages.clear();
    const QString templateID = m_templateRow ? m_templateRow->ID().toString() : QString();
    for (const auto& object : objects) {
        const QString uri = object->URI();
        // A slash path's last component, else a Windows path's.
        QString name = uri.section(u'/', -1);
        if (name == uri)
            name = uri.section(u'\\', -1);
        auto image = std::make_shared<TemplateImageEntity>();
        image->setID(object->ID());
        image->setFilename(QStringLiteral("obj-%1-%2").arg(object->ID().toString(), name));
        image->setTemplateContent_ID(templateID);
        image->setUpdated(object->Updated());
        image->setUpdatedModified(object->UpdatedModified());
        image->setUpdatedOriginal(object->UpdatedOriginal());
        m_templateImages.append(image);
    }
}

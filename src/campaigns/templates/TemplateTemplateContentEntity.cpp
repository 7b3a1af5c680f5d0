#include "TemplateTemplateContentEntity.h"

#include "DesignSettings.h"
#include "campaigns/CampaignSchema.h"
#include "core/UUIDShort.h"

using namespace campaignschema;

const EntitySchema& TemplateTemplateContentEntity::entitySchema()
{
    static const EntitySchema schema = [] {
        QList<EntityColumn> columns{column("ID", C::Text),
                                    column("Kind", C::Integer),
                                    column("Updated", C::Bool),
                                    column("URI", C::Text),
                                    column("UpdatedThumbnail", C::Bool),
                                    column("UpdatedFull", C::Bool),
                                    column("HtmlContentLastUpdate", C::NullableDate),
                                    column("TextContentHtmlBaseDate", C::NullableDate),
                                    column("EditorUsed", C::NullableInteger)};
        // The design columns are those of the campaign's WizardContent, in its order.
        const QList<EntityColumn>& design = CampaignWizardContentEntity::entitySchema().columns();
        for (qsizetype i = 1; i < design.size(); ++i)
            columns.append(design.at(i));
        return EntitySchema(QStringLiteral("TemplateContent"), columns, idKey());
    }();
    return schema;
}

TemplateTemplateContentEntity::TemplateTemplateContentEntity()
{
    setID(UUIDShort::UUIDShortString());
    setKind(0);
    setUpdated(true);
    setUpdatedThumbnail(true);
    setUpdatedFull(true);
    setEditorUsed(0);
    setDefaultValues();
}

void TemplateTemplateContentEntity::takeDataFromCampaignWizard(const CampaignWizardContentEntity& wizardContent)
{
    DesignSettings::copyColumns(wizardContent, *this, DesignSettings::CopyID);
}

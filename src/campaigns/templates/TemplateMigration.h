#pragma once

#include <QString>

class CampaignRepository;
class TemplateRepository;

namespace TemplateMigration {

// Brings a send's rows in line with a template just copied into its "Wizard" folder:
// the design settings of the send's HTML content (Kind 1) take the template's first
// content row (a missing settings row is made), and the send's Object rows are
// replaced by one per image of the folder's "Content.html", named after the
// identifier its file name carries (a fresh one when the template has no Image row for
// it). Without a template database the settings stay; without "Content.html" the send
// is left without Object rows.
void migrateTemplate(CampaignRepository& campaign, TemplateRepository* templateRepository, const QString& sendID,
                     const QString& templateFolder);

} // namespace TemplateMigration

#pragma once

#include "ui/campaign/CampaignWizardMenu.h"

// Makes the settings page for the menu's settings item (one page per campaign screen).
CampaignWizardMenuItem::TargetFactoryBlock settingsPageFactory();
// Gives the menu's settings item the factory of the settings page.
void registerSettingsPage(CampaignWizardMenu& menu);

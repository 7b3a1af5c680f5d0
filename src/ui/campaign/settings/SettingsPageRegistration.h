#pragma once

// Registers the settings page as the campaign screen's page of the settings item.
void registerSettingsPage();

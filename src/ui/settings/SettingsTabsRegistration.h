#pragma once

// Registers the screens of the general tab's pages and of the account tab's contact
// details and sign-in pages with the settings panel.
void registerSettingsTabs();

#pragma once

// Registers the screens of the general tab's pages, of the account tab's contact
// details and sign-in pages and of the campaign tab's pages with the settings panel.
void registerSettingsTabs();

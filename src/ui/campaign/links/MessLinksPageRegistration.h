#pragma once

// Makes the campaign screen show the links page for the links items of messages A and
// B. Called once at start-up.
void registerMessageLinksPage();

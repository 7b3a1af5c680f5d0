#pragma once

// Makes the campaign screen show the text version page for the text items of messages
// A and B. Called once at start-up.
void registerMessageTextPage();

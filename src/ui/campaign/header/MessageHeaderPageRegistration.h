#pragma once

// Makes the campaign screen show the message header page for the header items of
// messages A and B. Called once at start-up.
void registerMessageHeaderPage();

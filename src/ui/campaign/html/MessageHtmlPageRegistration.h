#pragma once

// Makes the campaign screen show the message's HTML page for the Html items of messages
// A and B, with the builder as its editor and the builder's colour panel. Called once
// at start-up.
void registerMessageHtmlPage();

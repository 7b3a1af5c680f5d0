#pragma once

// Makes the campaign screen show the message's HTML page for the Html items of messages
// A and B. Its editors (the builder and the others) are web views, registered by their
// own module (registerWebViewScreens). Called once at start-up.
void registerMessageHtmlPage();

#pragma once

// Makes the campaign screen show the creation mode page for the Create items of
// messages A and B, and the HTML page show the code editor for a code-editor message.
// Called once at start-up.
void registerMessageCreationPages();

#pragma once

// Makes the campaign screen show the creation mode page for the Create items of
// messages A and B (the code editor the HTML page shows is a web view, registered with
// the others). Called once at start-up.
void registerMessageCreationPages();

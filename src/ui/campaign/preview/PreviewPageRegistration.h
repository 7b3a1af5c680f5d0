#pragma once

// Makes the previews page the campaign screen's page of the preview item. Called once at
// start-up.
void registerPreviewPage();

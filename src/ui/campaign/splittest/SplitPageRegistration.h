#pragma once

// Makes the split-test page the campaign screen's page of the split test item.
void registerSplitTestPage();

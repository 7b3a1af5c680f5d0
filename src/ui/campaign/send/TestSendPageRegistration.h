#pragma once

// Makes the test-and-send page the campaign screen's last page.
void registerTestSendPage();

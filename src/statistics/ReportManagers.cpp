// The report managers are built empty; their figures are computed by the statistics data.
#include "CampaignReportManager.h"
#include "GlobalReportManager.h"

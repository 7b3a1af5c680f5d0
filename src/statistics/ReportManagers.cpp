// The report managers hold no figures yet (see their headers).
#include "CampaignReportManager.h"
#include "GlobalReportManager.h"

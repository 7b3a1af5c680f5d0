/*
 * Answers the same caption and section key for a report tab unless it overrides them, and passes
 * the navigator, when one is given, to Screen.
 */
#include "ReportViewController.h"

#include "core/Strings.h"
#include "ui/screen/Navigator.h"

ReportViewController::ReportViewController(QObject* parent)
    : Screen(parent)
{
}

ReportViewController::ReportViewController(Navigator& navigator, QObject* parent)
    : Screen(navigator, parent)
{
}

QString ReportViewController::title() const
{
    return Strings::text(QStringLiteral("UcStatAllMain_Breadcrumb"));
}

int ReportViewController::breadcrumbSectionKey() const
{
    return Navigator::Reports;
}

/*
 * The host page is held weakly as its base type and cast back on reading; once destroyed, it reads
 * null.
 */
#include "HTMLPartViewController.h"

#include "HTMLContentViewController.h"

HTMLContentViewController* HTMLPartViewController::htmlContentViewController() const
{
    return qobject_cast<HTMLContentViewController*>(m_htmlContentViewController.data());
}

void HTMLPartViewController::setHtmlContentViewController(HTMLContentViewController* page)
{
    m_htmlContentViewController = page;
}

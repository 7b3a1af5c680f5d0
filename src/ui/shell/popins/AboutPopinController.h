#pragma once

#include "ui/screen/popins/PopinContentController.h"

class PointingHandCursorButton;
class QLabel;

// The about popin: copyright line with the product's year range, version, and links
// to the terms of use and the privacy policies.
class AboutPopinController : public PopinContentController
{
    Q_OBJECT

public:
    static constexpr int FirstYear = 2009;

    AboutPopinController();
    // Makes one and shows it over the main window.
    static std::shared_ptr<AboutPopinController> display();
    // The version line's format: "UcAbout_Version", wrapped as "%1 (Beta)" for a beta
    // feed address.
    static QString versionText(const QString& feedAddress, const QString& version);

    Q_INVOKABLE void termsAction();
    Q_INVOKABLE void policiesAction();

    QLabel* copyright() const { return m_copyright; }
    QLabel* version() const { return m_version; }

protected:
    QWidget* loadView() override;
    void setUpAfterLoad() override;

private:
    QLabel* m_copyright = nullptr;
    QLabel* m_version = nullptr;
    PointingHandCursorButton* m_terms = nullptr;
    QWidget* m_separator = nullptr;
    PointingHandCursorButton* m_policies = nullptr;
};

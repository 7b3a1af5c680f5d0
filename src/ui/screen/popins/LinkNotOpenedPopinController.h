#pragma once

#include "ui/kit/PointingHandCursorButton.h"
#include "ui/screen/popins/PopinContentController.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QString>

class PopinButtonStrip;

// Said when no program took an address the person asked to open (no browser, no mail
// program, a desktop that opens nothing): what did not open, the address in a field
// where it can be selected, and a button that copies it, so that the person can still
// get there by hand.
class LinkNotOpenedPopinController : public PopinContentController
{
    Q_OBJECT

public:
    // `width`: the popin's, which the window it shows over must hold (a sign-in window
    // is narrower than the main one).
    LinkNotOpenedPopinController(const QString& caption, const QString& address, int width = DefaultWidth);

    static constexpr int DefaultWidth = 520;
    static constexpr int MinimumWidth = 340;

    QString caption() const { return m_caption; }
    QString address() const { return m_address; }
    QLabel* captionLabel() const { return m_captionLabel; }
    QLineEdit* addressField() const { return m_addressField; }
    PointingHandCursorButton* copyButton() const { return m_copyButton; }
    PointingHandCursorButton* okButton() const { return m_okButton; }
    // Shown once the address went to the clipboard.
    QLabel* copiedLabel() const { return m_copiedLabel; }

public slots:
    void copyAddress();
    void ok();

protected:
    QWidget* loadView() override;
    void setUpAfterLoad() override;

private:
    QString m_caption;
    QString m_address;
    int m_width = DefaultWidth;
    QPointer<QLabel> m_captionLabel;
    QPointer<QLineEdit> m_addressField;
    QPointer<PointingHandCursorButton> m_copyButton;
    QPointer<QLabel> m_copiedLabel;
    QPointer<PopinButtonStrip> m_strip;
    QPointer<PointingHandCursorButton> m_okButton;
};

#pragma once

#include "ui/kit/CustomColoredView.h"

#include <QPointer>
#include <QString>

class TextField;

// The yes/no badge of the checks summary: green when on, grey when off, with a centred
// label. setIsOn puts the text of the strings-table key `localized` back; a value given
// afterwards with setAttributedStringValue shows instead and can only widen the badge,
// to the left (its right edge stays).
class ValidatorView : public CustomColoredView
{
    Q_OBJECT

public:
    explicit ValidatorView(QWidget* parent = nullptr);

    // Builds the label and switches the badge off (the layout's setUpAfterLoad).
    void setUpAfterLoad();

    bool isOn() const { return m_isOn; }
    void setIsOn(bool on);
    void setAttributedStringValue(const QString& value);

    QString localized() const { return m_localized; }
    void setLocalized(const QString& key) { m_localized = key; }
    TextField* yesno() const { return m_yesno; }

private:
    bool m_isOn = false;
    QString m_localized;
    QPointer<TextField> m_yesno;
};

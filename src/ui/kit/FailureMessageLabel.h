#pragma once

#include "ui/kit/StyledLabel.h"

#include <QString>

// The line where a form says that what the person asked failed, in red, beside the
// button that asked: hidden while there is nothing to say. The form keeps what was typed;
// this line only says why it did not go through.
class FailureMessageLabel : public StyledLabel
{
    Q_OBJECT

public:
    explicit FailureMessageLabel(QWidget* parent = nullptr);

    void showFailure(const QString& message);
    void clearFailure();
    // The message shown; empty while hidden.
    QString message() const { return m_message; }

private:
    QString m_message;
};

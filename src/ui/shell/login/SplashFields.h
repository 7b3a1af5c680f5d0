#pragma once

#include <QImage>
#include <QString>

class QWidget;
class TarvonelSecureTextfield;
class TarvonelTextfield;

// The fields of the sign-in windows: the kit's white fields, 40 points high, Arial 14,
// whose text stops short of the red message drawn at their right end while it shows.
namespace SplashFields {

TarvonelTextfield* textField(const QString& placeholder, QWidget* parent, const QImage& icon = QImage());
TarvonelSecureTextfield* secureField(const QString& placeholder, QWidget* parent, const QImage& icon = QImage());

// Sets the error state and lays the text again, narrowed while the message shows.
void setError(TarvonelTextfield* field, bool error);
void setError(TarvonelSecureTextfield* field, bool error);

} // namespace SplashFields

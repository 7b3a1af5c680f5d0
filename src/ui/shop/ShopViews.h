#pragma once

#include <QColor>
#include <QString>

struct Account;
struct AccountContext;
class QLabel;
class QWidget;
class PointingHandCursorButton;

// The small pieces the shop's popins are laid out with.
namespace ShopViews {

inline const QColor Grey(110, 110, 110);
inline const QColor DarkGrey(60, 60, 60);
inline const QColor Green(140, 174, 84);
inline const QColor Orange(232, 119, 34);

QString text(const char* key);
// The open account's record as it stands now; an empty one without an account.
Account accountOf(const AccountContext* context);
// A word-wrapped label in Arial of that size, named for the interface driver.
QLabel* label(QWidget* parent, const QString& name, int pixelSize, bool bold = false, const QColor& color = Grey);
// A white popin body of that size.
QWidget* body(const QString& name, int width, int height);
// A button titled with the key's text in the numbered style.
PointingHandCursorButton* button(QWidget* parent, const QString& name, const char* key, int style, bool confirm);

} // namespace ShopViews

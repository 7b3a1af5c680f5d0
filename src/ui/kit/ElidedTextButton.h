#pragma once

#include <QPushButton>
#include <QString>

// A flat push button for a name that may be longer than its room (a list's name in a
// table): it shows the name shortened with "…" at its end, never clipped, and the whole
// name in its tool tip while it is shortened.
class ElidedTextButton : public QPushButton
{
    Q_OBJECT

public:
    explicit ElidedTextButton(const QString& fullText, QWidget* parent = nullptr);

    QString fullText() const { return m_fullText; }
    void setFullText(const QString& text);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void showFitting();

    QString m_fullText;
};

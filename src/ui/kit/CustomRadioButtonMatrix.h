#pragma once

#include "ui/kit/CustomColoredView.h"

#include <QList>
#include <QStringList>
#include <optional>

class PointingHandCursorButton;
class AttributedString;
class Button;

class CustomRadioButtonMatrixDelegate
{
public:
    virtual ~CustomRadioButtonMatrixDelegate() = default;
    virtual void buttonMatrixPressed(PointingHandCursorButton* button) = 0;
};

// A row of (image, radio button) pairs, one radio on at a time; the delegate is told of
// each new choice made by a click (never of one made from code). A choice cannot be
// cleared by clicking the selected radio.
class CustomRadioButtonMatrix : public CustomColoredView
{
    Q_OBJECT

public:
    explicit CustomRadioButtonMatrix(QWidget* parent = nullptr);

    // Three parallel lists: image names, titles, identifiers (the radios' tags). The
    // first image name sets the row height (its height + 8, or 10 without such image).
    void addButtonsWithImages(const QStringList& images, const QList<AttributedString>& titles,
                              const QList<qint64>& ids);
    void selectButtonWithTag(qint64 tag);
    qint64 selectedButton() const { return m_selectedButtonId; }
    QList<PointingHandCursorButton*> buttons() const { return m_buttons; }

    std::optional<qreal> intercellSpace() const { return m_intercellSpace; }
    // Stores the space and lays the row out again.
    void setIntercellSpace(qreal space);
    std::optional<qreal> interImageButtonSpace() const { return m_interImageButtonSpace; }
    void setInterImageButtonSpace(qreal space) { m_interImageButtonSpace = space; }

    CustomRadioButtonMatrixDelegate* delegate() const { return m_delegate; }
    void setDelegate(CustomRadioButtonMatrixDelegate* delegate) { m_delegate = delegate; }

public slots:
    void buttonPressed(Button* sender);

private:
    QList<PointingHandCursorButton*> m_buttons;
    qint64 m_selectedButtonId = 0;
    std::optional<qreal> m_intercellSpace;
    std::optional<qreal> m_interImageButtonSpace;
    CustomRadioButtonMatrixDelegate* m_delegate = nullptr;
};

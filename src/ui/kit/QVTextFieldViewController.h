#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

class ProgressBarView;
class TextField;

// A text field with a length gauge: a bar and a message after the field that turn
// green, orange and red as the text grows past 60 and 70 characters (see LengthGauge).
// The view is the row; updateView lays it out once its owner has sized it.
class QVTextFieldViewController : public QWidget
{
    Q_OBJECT

public:
    explicit QVTextFieldViewController(QWidget* parent = nullptr);

    TextField* textField() const { return m_textField; }
    TextField* progressText() const { return m_progressText; }
    ProgressBarView* progressBarView() const { return m_progressBarView; }
    // The bar's last value; it is kept while the bar is hidden.
    float progressValue() const { return m_progressValue; }

    QString message1() const { return m_message1; }
    void setMessage1(const QString& message) { m_message1 = message; }
    QString message2() const { return m_message2; }
    void setMessage2(const QString& message) { m_message2 = message; }
    QString message3() const { return m_message3; }
    void setMessage3(const QString& message) { m_message3 = message; }
    QString message4() const { return m_message4; }
    void setMessage4(const QString& message) { m_message4 = message; }

    void updateView();
    // The field's text changed: the gauge follows its length (UTF-16 units).
    void textDidChange();

private:
    QPointer<TextField> m_textField;
    QPointer<TextField> m_progressText;
    QPointer<ProgressBarView> m_progressBarView;
    float m_progressValue = 0;
    QString m_message1;
    QString m_message2;
    QString m_message3;
    QString m_message4;
};

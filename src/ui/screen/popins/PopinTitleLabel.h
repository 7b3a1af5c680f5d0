#pragma once

#include <QLabel>

// A popin's title on one line: a title longer than its room (a list's long name) is
// shortened in its middle, so that both its start and its end read, and its tool tip
// holds it whole.
class PopinTitleLabel : public QLabel
{
    Q_OBJECT

public:
    explicit PopinTitleLabel(QWidget* parent = nullptr);

    void setTitle(const QString& title);
    QString title() const { return m_title; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void fit();

    QString m_title;
};

#pragma once

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QWidget>

class PointingHandCursorButton;
class QImage;
class QLabel;

// The dots under the quick start's slides: one slot of 30 points per slide.
class QuickStartProgress : public QWidget
{
    Q_OBJECT

public:
    using QWidget::QWidget;
    uint numberOfSteps() const { return m_numberOfSteps; }
    void setNumberOfSteps(uint steps);
    uint currentStep() const { return m_currentStep; }
    void setCurrentStep(uint step);
    QRectF rectForIndex(uint index) const;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    uint m_numberOfSteps = 0;
    uint m_currentStep = 0;
};

// The slideshow of thirteen pictures that introduces the application, over the main
// window's content with previous, next and close buttons and the dots. Its slides
// follow the main window's size while shown.
class QuickStartWindowController : public QObject
{
    Q_OBJECT

public:
    static constexpr int SlideCount = 13;

    explicit QuickStartWindowController(QObject* parent = nullptr);
    ~QuickStartWindowController() override;

    // Covers the host (the main window's content view when none) and shows the first slide.
    static QuickStartWindowController* displayOnView(QWidget* host, QObject* owner);
    void displayOnView(QWidget* host);

    // "ImgQuickStart1.fr" … for a French interface, "….zken" otherwise.
    static QStringList imagesForLanguage(const QString& language);

    Q_INVOKABLE void closeQuickStart();
    Q_INVOKABLE void nextStep();
    Q_INVOKABLE void previousStep();
    void backToFirst();
    void didResize();

    bool isOn() const { return m_isOn; }
    uint currentIndex() const { return m_currentIndex; }
    const QStringList& images() const { return m_images; }
    QWidget* mainView() const { return m_mainView; }
    QuickStartProgress* progress() const { return m_progress; }
    PointingHandCursorButton* beforeButton() const { return m_beforeButton; }
    PointingHandCursorButton* nextButton() const { return m_nextButton; }
    QLabel* slideCaption() const { return m_slideCaption; }
    // The area a slide's picture fills.
    QSize slideSize() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showSlide();
    // The picture of a slide at the slide size, and showing the current one.
    QImage slideImage(uint index) const;
    void showPicture();
    void setButtonsStates();

    QStringList m_images;
    uint m_currentIndex = 0;
    bool m_isOn = false;
    QPointer<QWidget> m_host;
    QPointer<QWidget> m_mainView;
    QLabel* m_slide = nullptr;
    QLabel* m_slideCaption = nullptr;
    QuickStartProgress* m_progress = nullptr;
    PointingHandCursorButton* m_closeButton = nullptr;
    PointingHandCursorButton* m_beforeButton = nullptr;
    PointingHandCursorButton* m_nextButton = nullptr;
};

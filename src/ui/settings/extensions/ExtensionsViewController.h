#pragma once

#include "ui/screen/Screen.h"

#include <QList>
#include <QPointer>

#include <memory>

struct AccountContext;
class ChoicePopinController;
class ExtensionCard;
class QScrollArea;

// The extensions screen, the breadcrumb's extensions section: one card per optional
// feature, built once from the catalogue when the screen is first shown. A card's switch
// changes its feature's flag at once, a worker stores it; the screens that offer the feature read the flag
// when they next need it. Learn-more addresses open in the browser when they are web
// pages. Main thread only.
class ExtensionsViewController : public Screen
{
    Q_OBJECT

public:
    ExtensionsViewController(Navigator& navigator, std::shared_ptr<const AccountContext> context);
    ~ExtensionsViewController() override;

    QString title() const override;
    int breadcrumbSectionKey() const override;
    void didResize() override;

    QList<ExtensionCard*> cards() const;

protected:
    QWidget* loadView() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // A switch whose change could not be stored: the person is told, the card went back.
    void tellSwitchFailed(int code, bool on);
    void layoutCards();

    std::shared_ptr<const AccountContext> m_context;
    QPointer<QScrollArea> m_scroll;
    QPointer<QWidget> m_collection;
    QList<QPointer<ExtensionCard>> m_cards;
    std::shared_ptr<ChoicePopinController> m_failurePopin;
};

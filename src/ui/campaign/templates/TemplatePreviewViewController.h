#pragma once

#include "ui/campaign/builder/StructuresGalleryModel.h"
#include "ui/campaign/html/HTMLPartViewController.h"
#include "ui/kit/TarvonelProgressView.h"

#include <QLabel>
#include <QList>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>

#include <functional>
#include <memory>

class Navigator;
class Template;

// One template of the gallery large: its name, its thumbnail and its full-page picture,
// stepped through the gallery's templates (first, previous, next, last, round at both
// ends). Pictures of online templates are downloaded the first time; one that arrives
// for a template no longer shown changes nothing on screen. Its select button hands the
// template shown to whoever opened the preview.
//
// Pushed on the main window from the templates section, or shown by a campaign screen in
// its gallery's place (a campaign page of send A or B), with a way back to the gallery.
class TemplatePreviewViewController : public HTMLPartViewController
{
    Q_OBJECT

public:
    using Step = StructuresGalleryModel::Step;
    using Choice = std::function<void(const std::shared_ptr<Template>& chosen)>;

    // `templates` holds `current`; an empty list shows nothing.
    TemplatePreviewViewController(Navigator& navigator, QList<std::shared_ptr<Template>> templates,
                                  const std::shared_ptr<Template>& current, QObject* parent = nullptr);
    // Inside a campaign: the page of the send that the gallery works for.
    TemplatePreviewViewController(const std::shared_ptr<StoreManager>& store,
                                  const std::shared_ptr<CampaignManager>& campaign, Screen* campaignsViewController,
                                  bool isSendA, QList<std::shared_ptr<Template>> templates,
                                  const std::shared_ptr<Template>& current);
    ~TemplatePreviewViewController() override;

    bool isInCampaign() const { return m_inCampaign; }
    // What the select button does with the template shown; without it the button is
    // hidden.
    void setSelectAction(Choice choice);
    // The way back to the gallery (inside a campaign); without it the button is hidden.
    void setBackAction(std::function<void()> back);
    // The select button: the template shown to the select action.
    void deployTemplate();

    QString title() const override;
    int breadcrumbSectionKey() const override;
    void viewDidAppear() override;
    void didResize() override;

    std::shared_ptr<Template> currentTemplate() const;
    int currentIndex() const { return m_current; }
    void step(Step step);
    // Shows the template of that index of the list.
    void loadTemplate(int index);

    QLabel* titleLabel() const { return m_titleLabel; }
    QLabel* smallPreview() const { return m_smallPreview; }
    QLabel* bigPreview() const { return m_bigPreview; }
    QScrollArea* scrollView() const { return m_scrollView; }
    TarvonelProgressView* spinner() const { return m_spinner; }
    QPushButton* selectButt() const { return m_selectButt; }
    QPushButton* backButt() const { return m_backButt; }

protected:
    QWidget* loadView() override;

private:
    class PictureWatch;
    void thumbnailArrived(Template& entry);
    void previewArrived(Template& entry);
    void showBigPreview(const QByteArray& encoded);
    void layoutBigPreview();
    void updateActionButtons();

    bool m_inCampaign = false;
    Choice m_select;
    std::function<void()> m_back;
    QList<std::shared_ptr<Template>> m_templates;
    int m_current = -1;
    std::shared_ptr<PictureWatch> m_watch;
    QPointer<QLabel> m_titleLabel;
    QPointer<QLabel> m_smallPreview;
    QPointer<QLabel> m_bigPreview;
    QPointer<QScrollArea> m_scrollView;
    QPointer<QWidget> m_background;
    QPointer<TarvonelProgressView> m_spinner;
    QList<QPushButton*> m_stepButtons;
    QPointer<QPushButton> m_selectButt;
    QPointer<QPushButton> m_backButt;
};

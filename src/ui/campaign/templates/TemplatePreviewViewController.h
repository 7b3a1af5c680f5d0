#pragma once

#include "ui/campaign/builder/StructuresGalleryModel.h"
#include "ui/kit/TarvonelProgressView.h"
#include "ui/screen/Screen.h"

#include <QLabel>
#include <QList>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>

#include <memory>

class Template;

// One template of the gallery large: its name, its thumbnail and its full-page picture,
// stepped through the gallery's templates (first, previous, next, last, round at both
// ends). Pictures of online templates are downloaded the first time; one that arrives
// for a template no longer shown changes nothing on screen.
class TemplatePreviewViewController : public Screen
{
    Q_OBJECT

public:
    using Step = StructuresGalleryModel::Step;

    // `templates` holds `current`; an empty list shows nothing.
    TemplatePreviewViewController(Navigator& navigator, QList<std::shared_ptr<Template>> templates,
                                  const std::shared_ptr<Template>& current, QObject* parent = nullptr);
    ~TemplatePreviewViewController() override;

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

protected:
    QWidget* loadView() override;

private:
    class PictureWatch;
    void thumbnailArrived(Template& entry);
    void previewArrived(Template& entry);
    void showBigPreview(const QByteArray& encoded);
    void layoutBigPreview();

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
};

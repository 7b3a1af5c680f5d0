#pragma once

#include "ui/kit/FixedColoredViews.h"
#include "ui/kit/LinkTextView.h"
#include "ui/kit/PointingHandCursorButton.h"
#include "ui/screen/popins/AttributedTextView.h"
#include "ui/screen/popins/PopinContentController.h"

#include <QList>
#include <QPointer>
#include <QString>

#include <memory>

// One address of the API access popin: what it does, the address, an explanation.
struct ApiAccess
{
    QString title;
    QString link;
    QString caption;
};

// Shows the addresses through which an outside system changes a list or a blacklist
// by calling the service directly: an explanation, one row per address (its title, the
// address in a code-like field that can be selected and copied, its explanation) and
// a warning whose link opens the details page. The addresses carry the account's API
// credentials: they are shown to the user and never written to the log.
class ApiAccessPopinController : public PopinContentController
{
    Q_OBJECT

public:
    // `detailsLink` null: the details address of the interface texts.
    ApiAccessPopinController(const QString& title, const QList<ApiAccess>& contents, const QString& detailsLink);
    ~ApiAccessPopinController() override;

    // Makes the popin and shows it over the main window's content view.
    static std::shared_ptr<ApiAccessPopinController> displayWithTitle(const QString& title,
                                                                      const QList<ApiAccess>& contents,
                                                                      const QString& detailsLink);

    QString detailsLink() const { return m_detailsLink; }
    void setDetailsLink(const QString& link) { m_detailsLink = link; }
    QList<ApiAccess> contents() const { return m_contents; }

    AttributedTextView* explanationMessage() const { return m_explanationMessage; }
    LinkTextView* warningMessage() const { return m_warningMessage; }
    Grey255View* contentView() const { return m_contentView; }
    PointingHandCursorButton* okButton() const { return m_okButton; }

    // A field for a text of the content view: not editable, not selectable, no
    // background or border, justified.
    AttributedTextView* textFieldWithAttributedString(const AttributedString& text);

    // The views of one row, in display order.
    struct RowViews
    {
        AttributedTextView* title = nullptr;
        LinkTextView* address = nullptr;
        QWidget* addressBar = nullptr;
        QWidget* accentBar = nullptr;
        AttributedTextView* caption = nullptr;
    };
    QList<RowViews> rows() const { return m_rows; }

public slots:
    void ok();

protected:
    QWidget* loadView() override;
    void setUpAfterLoad() override;

private:
    QList<ApiAccess> m_contents;
    QString m_detailsLink;

    QPointer<AttributedTextView> m_explanationMessage;
    QPointer<LinkTextView> m_warningMessage;
    QPointer<Grey255View> m_contentView;
    QPointer<PointingHandCursorButton> m_okButton;
    QList<RowViews> m_rows;
};

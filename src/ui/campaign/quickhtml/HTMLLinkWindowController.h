#pragma once

#include "QuickHtmlSheet.h"

#include <QStringList>

#include <memory>

class CampaignLinkEntity;
class QCheckBox;
class QComboBox;
class QVTokenFieldView;

// Edits one link of the quick HTML editor: its address (merge tags allowed), its kind
// and whether its clicks are tracked. The row is changed only on OK and saved by the
// page; the location is handed back as it was given.
class HTMLLinkWindowController : public QuickHtmlSheet
{
    Q_OBJECT

public:
    // The captions of the campaign's recipient fields, for the address's merge tags.
    HTMLLinkWindowController(QWidget* window, const QStringList& fieldCaptions);

    void setLink(std::shared_ptr<CampaignLinkEntity> link);
    std::shared_ptr<CampaignLinkEntity> link() const { return m_link; }
    void setXpath(const QString& xpath) { m_xpath = xpath; }
    QString xpath() const { return m_xpath; }

    // Shows the row: its address, its kind (none selected for a kind not offered) and
    // the tracked box ticked when its tracking identifier is present.
    void sync();
    void okButt();
    void cancelButt();

    QComboBox* kindMenu() const { return m_type; }
    QCheckBox* followBox() const { return m_follow; }
    QVTokenFieldView* addressField() const { return m_tokenField; }

signals:
    void linkEditorDidConfirmWithLink(std::shared_ptr<CampaignLinkEntity> link, const QString& xpath);
    void linkEditorDidCancelWithXpath(const QString& xpath);

private:
    std::shared_ptr<CampaignLinkEntity> m_link;
    QString m_xpath;
    QComboBox* m_type;
    QCheckBox* m_follow;
    QVTokenFieldView* m_tokenField;
};

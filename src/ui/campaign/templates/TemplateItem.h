#pragma once

#include <QList>
#include <QPointer>
#include <QWidget>

class QLabel;
class QMenu;
class QPushButton;
class TarvonelProgressView;

// One template of the gallery's grid: its thumbnail framed in white, its name below,
// and over the thumbnail, while the pointer is there, the buttons. In the standalone
// gallery the buttons are "select" and an actions menu (new campaign, preview, and for
// a saved template rename and delete); in a campaign, "select" and "preview".
// While its thumbnail downloads the item shows a spinner, and in the standalone
// gallery no buttons.
class TemplateItem : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kWidth = 175;
    static constexpr int kHeight = 265;
    static constexpr int kImageHeight = 235;

    // The actions menu's entries, by key.
    enum Action
    {
        CreateCampaign = 0,
        Preview = 1,
        Rename = 2,
        Delete = 3
    };

    // inCampaign: the campaign's item; saved: the template is one of the account's.
    TemplateItem(int index, const QString& name, bool saved, bool inCampaign, QWidget* parent);
    ~TemplateItem() override;

    int index() const { return m_index; }
    // The keys the actions menu offers, in order (none in a campaign).
    QList<int> actionKeys() const { return m_actionKeys; }
    // The image given, scaled into the frame; a picture that does not decode leaves
    // the frame empty.
    void setImage(const QByteArray& encoded);
    bool hasImage() const;
    void setLoading(bool loading);
    bool isLoading() const { return m_loading; }
    // Whether the select button is offered (a hidden one has no screen to open yet).
    void setSelectOffered(bool offered);
    // In a campaign, whether the preview button is offered; without it the select button
    // stands alone in the middle.
    void setPreviewOffered(bool offered);

    QWidget* overlay() const { return m_overlay; }
    QPushButton* selectButt() const { return m_selectButt; }
    QPushButton* secondButt() const { return m_secondButt; }
    TarvonelProgressView* loader() const { return m_loader; }
    QLabel* label() const { return m_label; }

    // Sends the request of the menu's entry; an unknown key sends nothing.
    void chooseAction(int key);
    // The pointer over the item (the hover).
    void pointerEntered();
    void pointerLeft();
    // The actions menu closed: the buttons stay only under the pointer.
    void menuClosed();

signals:
    void selectAsked(int index);
    void previewAsked(int index);
    void campaignAsked(int index);
    void renameAsked(int index);
    void deleteAsked(int index);

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    // A click on the item shows its buttons as the pointer's arrival does.
    void mousePressEvent(QMouseEvent* event) override;

private:
    void openMenu();

    int m_index;
    bool m_inCampaign;
    bool m_loading = false;
    bool m_mouseIsInside = false;
    bool m_menuOpen = false;
    QList<int> m_actionKeys;
    QLabel* m_imgView = nullptr;
    QLabel* m_label = nullptr;
    QWidget* m_overlay = nullptr;
    QPushButton* m_selectButt = nullptr;
    QPushButton* m_secondButt = nullptr;
    QPointer<QMenu> m_menu;
    TarvonelProgressView* m_loader = nullptr;
};

#pragma once

#include "ShopConnectorForm.h"

#include "ui/kit/PointingHandCursorButton.h"
#include "ui/kit/TarvonelTextfield.h"
#include "ui/screen/popins/PopinContentController.h"
#include "ui/widgets/ScrollButton.h"

#include <QPointer>

// The shop connector's parameters: the shops connected to the account (a list, empty for
// now) and the page on which one is added by its display name, address and connector
// key, checked as they are typed. Complete as a form, but the connector is not offered
// yet: nothing opens the window, and adding, editing or deleting a shop stores nothing.
// Main thread only.
class ShopConnectorParametersWindow : public PopinContentController
{
    Q_OBJECT

public:
    ShopConnectorParametersWindow();
    ~ShopConnectorParametersWindow() override;

    enum class Page
    {
        Shops,
        Add
    };
    Page shownPage() const { return m_page; }
    void showShopView();
    void showAddView();

    const ShopConnectorForm& form() const { return m_form; }
    QWidget* shopView() const { return m_shopView; }
    QWidget* addView() const { return m_addView; }
    PointingHandCursorButton* addShopButton() const { return m_addShopButton; }
    PointingHandCursorButton* backButton() const { return m_backButton; }
    PointingHandCursorButton* readMoreButton() const { return m_readMoreButton; }
    PointingHandCursorButton* cancelOrEnableButton() const { return m_cancelOrEnableButton; }
    TarvonelTextfield* field(ShopConnectorForm::Field field) const;

    // The fields' edits, as typing and leaving a field tell them.
    void textDidChange(ShopConnectorForm::Field field);
    void textDidEndEditing(ShopConnectorForm::Field field);

protected:
    QWidget* loadView() override;

private:
    void buildShopView();
    void buildAddView();
    void showCheck(ShopConnectorForm::Field field);
    void setCancelOrEnableTitle(const char* key);
    void layoutFooter();
    void cancelOrEnable();
    static void enableObject(QWidget* control, bool enabled);

    ShopConnectorForm m_form;
    Page m_page = Page::Shops;
    QPointer<QWidget> m_body;
    QPointer<QWidget> m_shopView;
    QPointer<QWidget> m_addView;
    QPointer<PointingHandCursorButton> m_addShopButton;
    QPointer<PointingHandCursorButton> m_editButton;
    QPointer<PointingHandCursorButton> m_deleteButton;
    QPointer<ScrollButton> m_shopList;
    QPointer<PointingHandCursorButton> m_backButton;
    QPointer<PointingHandCursorButton> m_readMoreButton;
    QPointer<PointingHandCursorButton> m_cancelOrEnableButton;
    QPointer<TarvonelTextfield> m_fields[ShopConnectorForm::FieldCount];
};

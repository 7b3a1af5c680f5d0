#include "CKEditorWebViewContainer.h"

#include "core/Log.h"
#include "core/Strings.h"
#include "ui/kit/FontManager.h"
#include "ui/kit/KitImages.h"
#include "ui/web/WebBridge.h"
#include "ui/widgets/QVMenu.h"

#include <QApplication>
#include <QClipboard>
#include <QJsonArray>
#include <QMimeData>
#include <QVBoxLayout>
#include <QWebEnginePage>
#include <QWebEngineView>

namespace {

constexpr int kTextStyle = 2301;
constexpr int kCapabilityIds = 100;

// The items whose enabling follows hasCapabilities, in the order of its answer.
enum Capability
{
    CanUndo,
    CanRedo,
    CanCut,
    CanCopy,
    CanDelete,
    CapabilityCount
};

struct ItemSpec
{
    const char* key;
    const char* image;
    const char* action;
    qreal imageMargin;
    int capability;
};

std::unique_ptr<QVMenuItem> menuItem(const QString& title, const char* image, qreal imageMargin)
{
    auto item = std::make_unique<QVMenuItem>(FontManager::styledText(title, kTextStyle),
                                             KitImages::imageNamed(QString::fromLatin1(image)));
    item->setImageHorizontalMargin(imageMargin);
    return item;
}

} // namespace

CKEditorWebViewContainer::CKEditorWebViewContainer(QWidget* parent)
    : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
}

CKEditorWebViewContainer::~CKEditorWebViewContainer()
{
    delete m_menu;
}

void CKEditorWebViewContainer::setEditorWebView(QWebEngineView* view, WebBridge* bridge)
{
    m_view = view;
    m_bridge = bridge;
    layout()->addWidget(view);
    // The web view's own menu never shows: a right click opens ours.
    view->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(view, &QWidget::customContextMenuRequested, this, &CKEditorWebViewContainer::openMenuAt);
}

QWebEngineView* CKEditorWebViewContainer::editorWebView() const
{
    return m_view;
}

QVMenu* CKEditorWebViewContainer::menu() const
{
    return m_menu;
}

QVMenu* CKEditorWebViewContainer::buildMenu()
{
    delete m_menu;
    auto* menu = new QVMenu(QStringLiteral("CKEditorContextMenu"));
    menu->setObjectName(QStringLiteral("CKEditorContextMenu"));
    m_menu = menu;
    menu->setTextHorizontalMargin(34);
    const auto add = [&](const ItemSpec& spec) {
        auto item = menuItem(Strings::text(QString::fromLatin1(spec.key)), spec.image, spec.imageMargin);
        item->setTarget(this, spec.action);
        if (item->button())
            item->button()->setObjectName(QStringLiteral("CKEditorMenu.") + QLatin1String(spec.action));
        // Separators and plain items keep id 0; the enabled-by-capability ones are found by id.
        item->setItemId(spec.capability < 0 ? 0 : kCapabilityIds + spec.capability);
        menu->addItem(std::move(item));
    };
    const auto addAll = [&](std::initializer_list<ItemSpec> specs) {
        for (const ItemSpec& spec : specs)
            add(spec);
    };
    addAll({{"HtmlEditor_InsertLine", "insert-HR", "insertHorizontalLine", 5, -1},
            {"HtmlEditor_InsertImage", "pictures", "insertImage", 5, -1},
            {"StandardHtmlEditor_InsertSimpleLink", "click", "insertClick", 5, -1},
            {"StandardHtmlEditor_InsertUnsubscribeLink", "roundcross", "insertUnsubscribe", 5, -1},
            {"StandardHtmlEditor_InsertWebCopyLink", "globe", "insertWebCopy", 5, -1},
            {"HtmlEditor_InsertShareButtonFacebook", "iconButtonLike", "insertFacebook", 0, -1},
            {"HtmlEditor_InsertShareButtonTwitter", "iconButtonTweet", "insertTwitter", 0, -1},
            {"HtmlEditor_InsertButton", "iconButtonEdit", "insertGeneral", 0, -1}});
    menu->addItem(QVMenuItem::separatorItem());

    auto fields = menuItem(Strings::text(QStringLiteral("HtmlEditor_PersonalizedFields")), "variable", 5);
    if (fields->button())
        fields->button()->setObjectName(QStringLiteral("CKEditorMenu.fields"));
    auto* fieldMenu = new QVMenu(QStringLiteral("CKEditorFieldsMenu"));
    fieldMenu->setParent(menu, fieldMenu->windowFlags());
    for (const FieldMergeTag& field : std::as_const(m_fields)) {
        const QString caption = field.caption().value_or(QString());
        auto item = menuItem(caption, "variable", 5);
        item->setRepresentedObject(caption);
        item->setTarget(this, "selectedPerso");
        if (item->button())
            item->button()->setObjectName(QStringLiteral("CKEditorField.") + caption);
        fieldMenu->addItem(std::move(item));
    }
    fields->setSubMenu(fieldMenu);
    menu->addItem(std::move(fields));
    menu->addItem(QVMenuItem::separatorItem());

    addAll({{"HtmlEditor_Undo", "left-1", "undo", 5, CanUndo}, {"HtmlEditor_Redo", "right-1", "redo", 5, CanRedo}});
    menu->addItem(QVMenuItem::separatorItem());
    addAll({{"HtmlEditor_Cut", "couper", "cut", 9, CanCut},
            {"HtmlEditor_Copy", "copier", "copy", 9, CanCopy},
            {"HtmlEditor_Paste", "coller", "pasteAsPlainText", 9, CapabilityCount},
            {"HtmlEditor_Delete", "trash", "deleteSelection", 4, CanDelete}});
    menu->addItem(QVMenuItem::separatorItem());
    add({"HtmlEditor_SelectAll", "selection", "selectAll", 9, -1});
    return menu;
}

void CKEditorWebViewContainer::prepareMenu(std::function<void(QVMenu* menu)> done)
{
    if (!m_bridge)
        return;
    QPointer<QVMenu> menu = buildMenu();
    m_bridge->call(QStringLiteral("hasCapabilities"), {},
                   [menu, done = std::move(done)](const QJsonValue& value, const QString&) {
                       if (!menu)
                           return;
                       // A value the page did not give counts as not possible.
                       const QStringList answers = value.toString().split(u',');
                       for (int capability = CanUndo; capability < CapabilityCount; ++capability) {
                           if (QVMenuItem* item = menu->itemWithId(kCapabilityIds + capability))
                               item->setEnabled(capability < answers.size() && answers[capability] == u"true");
                       }
                       const QMimeData* clipboard = QApplication::clipboard()->mimeData();
                       if (QVMenuItem* paste = menu->itemWithId(kCapabilityIds + CapabilityCount))
                           paste->setEnabled(clipboard && (clipboard->hasText() || clipboard->hasHtml()));
                       done(menu);
                   });
}

void CKEditorWebViewContainer::openMenuAt(const QPoint& viewPoint)
{
    if (!m_view)
        return;
    QPointer<QWidget> window = m_view->window();
    const QPoint point = m_view->mapTo(window, viewPoint);
    prepareMenu([window, point](QVMenu* menu) {
        if (window)
            menu->openArroundPoint(point, window);
    });
}

void CKEditorWebViewContainer::callPage(const char* function, const char* action, const QJsonArray& arguments)
{
    QV_LOG_DEBUG("Action <%1>", action);
    if (m_bridge)
        m_bridge->call(QString::fromLatin1(function), arguments);
}

void CKEditorWebViewContainer::insertHorizontalLine()
{
    callPage("insertHorizontalLine", "Horizontal Line", {});
}

void CKEditorWebViewContainer::insertImage()
{
    callPage("insertImage", "Link Image", {});
}

void CKEditorWebViewContainer::insertClick()
{
    callPage("insertClickLink", "Link Click", {});
}

void CKEditorWebViewContainer::insertUnsubscribe()
{
    callPage("insertUnsubscribeLink", "Link Unsubscribe", {});
}

void CKEditorWebViewContainer::insertWebCopy()
{
    callPage("insertWebCopyLink", "Link WebCopy", {});
}

void CKEditorWebViewContainer::insertFacebook()
{
    callPage("insertFacebookButton", "Button Facebook", {});
}

void CKEditorWebViewContainer::insertTwitter()
{
    callPage("insertTwitterButton", "Button Twitter", {});
}

void CKEditorWebViewContainer::insertGeneral()
{
    callPage("insertGeneralButton", "Button General", {});
}

void CKEditorWebViewContainer::undo()
{
    callPage("undo", "Undo", {});
}

void CKEditorWebViewContainer::redo()
{
    callPage("redo", "Redo", {});
}

void CKEditorWebViewContainer::selectAll()
{
    callPage("selectAll", "Select all", {});
}

void CKEditorWebViewContainer::cut()
{
    if (m_view)
        m_view->page()->triggerAction(QWebEnginePage::Cut);
}

void CKEditorWebViewContainer::copy()
{
    if (m_view)
        m_view->page()->triggerAction(QWebEnginePage::Copy);
}

void CKEditorWebViewContainer::pasteAsPlainText()
{
    if (m_view)
        m_view->page()->triggerAction(QWebEnginePage::PasteAndMatchStyle);
}

void CKEditorWebViewContainer::deleteSelection()
{
    callPage("deleteSelection", "Delete", {});
}

void CKEditorWebViewContainer::selectedPerso(QObject* sender)
{
    auto* button = qobject_cast<QVMenuItemButton*>(sender);
    if (!button || !button->representedObject().canConvert<QString>())
        return;
    callPage("insertPersonalizedField", "Personalized Field", {button->representedObject().toString()});
}

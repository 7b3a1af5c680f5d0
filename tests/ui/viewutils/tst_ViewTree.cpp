/*
 * Exercises the helpers that work on widget trees: disabling and removing children, stacking,
 * fading, building from registered factories, scrolling and focus. The tests build small trees
 * whose root lives on the stack and owns its children through Qt's parent rule. Some effects come
 * later, such as deferred deletion, the end of a fade or work handed over by another thread; these
 * are awaited with the QTRY macros, which keep the event loop running meanwhile.
 */
#include "ui/viewutils/PointGeometry.h"
#include "ui/viewutils/ProgressIndicatorActivation.h"
#include "ui/viewutils/ScrollViewScrolling.h"
#include "ui/viewutils/ViewAnimation.h"
#include "ui/viewutils/ViewDisableSubviews.h"
#include "ui/viewutils/ViewFocus.h"
#include "ui/viewutils/ViewNibLoading.h"
#include "ui/viewutils/ViewPlacement.h"
#include "ui/viewutils/ViewSubviews.h"
#include "ui/viewutils/ViewTag.h"

#include <QComboBox>
#include <QGraphicsOpacityEffect>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include <thread>

using namespace ViewDisableSubviews;

class tst_ViewTree : public QObject
{
    Q_OBJECT

private slots:
    void disablingReachesNestedControlsOnly();
    void filtersByTagAndClass_data();
    void filtersByTagAndClass();
    void removingSubviews();
    void removingSubviewsFromAnotherThread();
    void bringToFrontAndOrigin();
    void fadeIn();
    void nibLoading();
    void scrolling();
    void spinner();
    void textFieldFocus();
    void pointDistance();
};

void tst_ViewTree::disablingReachesNestedControlsOnly()
{
    QWidget root;
    auto* box = new QGroupBox(QStringLiteral("Box"), &root);
    auto* button = new QPushButton(QStringLiteral("Go"), box);
    auto* plain = new QWidget(&root); // a container: cannot be enabled

    disableSubviews(&root, true);
    // isEnabled() is also false when an ancestor is disabled, so this check alone could not tell
    // the button from its box; the next one can.
    QVERIFY(!button->isEnabled());
    QVERIFY(box->isEnabled()); // untouched, so its other content stays usable
    QVERIFY(plain->isEnabled());

    disableSubviews(&root, false);
    QVERIFY(button->isEnabled());
}

void tst_ViewTree::filtersByTagAndClass_data()
{
    // The number picks a case of the switch in the test below, so rows and cases have to be
    // changed together.
    QTest::addColumn<int>("filter");
    QTest::addColumn<QList<int>>("disabledTags");
    // Buttons tagged 1 to 6, a line edit tagged 4.
    QTest::newRow("tags 3 to 5, both ends included") << 0 << QList<int>{3, 4, 5, 40};
    // Here the second number is a length: {2, 2} covers the tags 2 and 3, whereas the first row's
    // 3 and 5 are both tags.
    QTest::newRow("tag range 2 of length 2") << 1 << QList<int>{2, 3};
    QTest::newRow("tag list") << 2 << QList<int>{1, 6};
    QTest::newRow("buttons only") << 3 << QList<int>{1, 2, 3, 4, 5, 6};
    QTest::newRow("buttons tagged 3 to 5") << 4 << QList<int>{3, 4, 5};
    // The button tagged 4 stays enabled because of its class, and the 9 matches nothing.
    QTest::newRow("line edits in a tag list") << 5 << QList<int>{40};
}

void tst_ViewTree::filtersByTagAndClass()
{
    QFETCH(int, filter);
    QFETCH(QList<int>, disabledTags);
    QWidget root;
    QList<QWidget*> controls;
    auto* inner = new QWidget(&root);
    for (int tag = 1; tag <= 6; ++tag) {
        // Odd tags sit directly under the root and even ones a level deeper, so the expected lists
        // hold only if the filters reach nested controls.
        auto* button = new QPushButton(QString::number(tag), tag % 2 ? &root : inner);
        ViewTag::setTag(button, tag);
        controls.append(button);
    }
    auto* field = new QLineEdit(inner);
    ViewTag::setTag(field, 4);
    field->setProperty("reportAs", 40); // told apart from the button tagged 4 below
    controls.append(field);

    switch (filter) {
    case 0:
        disableSubviews(&root, true, 3, 5);
        break;
    case 1:
        disableSubviews(&root, true, TagRange{2, 2});
        break;
    case 2:
        disableSubviews(&root, true, QList<int>{1, 6});
        break;
    case 3:
        disableSubviews(&root, true, QPushButton::staticMetaObject);
        break;
    case 4:
        // The push buttons match through their base class, so the class filter has to follow
        // inheritance. The range {3, 3} covers the tags 3, 4 and 5.
        disableSubviews(&root, true, QAbstractButton::staticMetaObject, TagRange{3, 3});
        break;
    case 5:
        disableSubviews(&root, true, QLineEdit::staticMetaObject, QList<int>{4, 9});
        break;
    }
    QList<int> disabled;
    for (QWidget* control : controls) {
        // A disabled "inner" would make the buttons 2, 4 and 6 and the line edit count as disabled
        // too, so this also shows that containers are left alone.
        if (!control->isEnabled())
            disabled.append(control->property("reportAs").isValid() ? 40 : ViewTag::tag(control));
    }
    std::sort(disabled.begin(), disabled.end());
    QCOMPARE(disabled, disabledTags);
}

void tst_ViewTree::removingSubviews()
{
    QWidget empty;
    ViewSubviews::removeAllSubviews(&empty); // nothing to do
    QVERIFY(empty.findChildren<QWidget*>().isEmpty());

    QWidget root;
    auto* layout = new QVBoxLayout(&root);
    // A QPointer turns null when its object is deleted, which is how the test sees the deferred
    // deletion happen.
    QPointer<QLabel> first = new QLabel(QStringLiteral("1"));
    QPointer<QLabel> second = new QLabel(QStringLiteral("2"));
    layout->addWidget(first);
    layout->addWidget(second);
    // Shown first, so that the labels are visible and their being hidden afterwards is the
    // helper's doing.
    root.show();
    ViewSubviews::removeAndHideAllSubviews(&root);
    QVERIFY(root.findChildren<QWidget*>(Qt::FindDirectChildrenOnly).isEmpty());
    QCOMPARE(layout->count(), 0);
    QVERIFY(second && second->isHidden()); // deleted later, from the event loop
    // The wait runs the event loop, which carries out the deletion.
    QTRY_VERIFY(!first && !second);
}

void tst_ViewTree::removingSubviewsFromAnotherThread()
{
    QWidget root;
    for (int i = 0; i < 3; ++i)
        new QPushButton(QString::number(i), &root);
    // Written by the worker and polled by the main thread, hence atomic.
    std::atomic<bool> done = false;
    std::thread worker([&] {
        ViewSubviews::removeAllSubviews(&root);
        done = true;
    });
    // This wait has to come before join(): joining first would block the event loop that the
    // removal needs.
    QTRY_VERIFY_WITH_TIMEOUT(done, 10000); // the main thread does the work
    worker.join();
    QVERIFY(root.findChildren<QWidget*>(Qt::FindDirectChildrenOnly).isEmpty());
}

void tst_ViewTree::bringToFrontAndOrigin()
{
    QWidget lonely;
    ViewBringToFront::bringToFront(&lonely); // no parent: nothing happens

    QWidget window;
    window.resize(300, 200);
    auto* panel = new QWidget(&window);
    panel->setGeometry(20, 30, 200, 100);
    auto* below = new QLabel(QStringLiteral("below"), panel);
    auto* above = new QLabel(QStringLiteral("above"), panel);
    below->move(5, 7);
    // Qt keeps siblings in stacking order, so the last child is the one on top.
    QCOMPARE(panel->children().last(), above);
    ViewBringToFront::bringToFront(below);
    QCOMPARE(panel->children().last(), below);
    // The offsets add up along the parents: 20 + 5 and 30 + 7.
    QCOMPARE(ViewOrigin::originFromWindow(below), QPoint(25, 37));
    QCOMPARE(ViewOrigin::originFromWindow(&window), QPoint(0, 0));
}

void tst_ViewTree::fadeIn()
{
    QWidget window;
    auto* still = new QLabel(QStringLiteral("still"), &window);
    auto* faded = new QLabel(QStringLiteral("faded"), &window);
    // Hidden explicitly, so that the later checks see the helper's change. They ask isHidden()
    // because isVisible() would stay false in a window that is never shown.
    still->hide();
    faded->hide();
    ViewAnimation::enableAnimation(still, false);
    QVERIFY(!still->isHidden()); // in the layout, but transparent
    auto* effect = qobject_cast<QGraphicsOpacityEffect*>(still->graphicsEffect());
    QVERIFY(effect);
    QCOMPARE(effect->opacity(), 0.0);

    ViewAnimation::enableAnimation(faded, true);
    QVERIFY(!faded->isHidden());
    QVERIFY(faded->graphicsEffect());
    QTRY_VERIFY_WITH_TIMEOUT(!faded->graphicsEffect(), 10000); // opaque: the effect is gone
}

void tst_ViewTree::nibLoading()
{
    // Registered under the class name, which is the name loadWithClass<QLabel> looks up further
    // down.
    ViewNibLoading::registerNib(QStringLiteral("QLabel"), [](QObject* owner) {
        auto* label = new QLabel(QStringLiteral("row"));
        label->setObjectName(owner ? owner->objectName() : QString());
        // The plain QObject comes first, so the loader has to choose by class instead of taking
        // the first object.
        return QList<QObject*>{new QObject, label};
    });
    QObject owner;
    owner.setObjectName(QStringLiteral("owner"));
    QLabel* label = ViewNibLoading::loadWithClass<QLabel>(&owner);
    QVERIFY(label);
    QCOMPARE(label->objectName(), QStringLiteral("owner"));
    // The label has no parent, so the caller owns it.
    delete label;
    // The name is registered, but none of its objects is a push button: the result is null, as for
    // an unknown name.
    QVERIFY(!ViewNibLoading::loadWithNibNamed(QStringLiteral("QLabel"), QPushButton::staticMetaObject, &owner));
    QVERIFY(!ViewNibLoading::loadWithNibNamed(QStringLiteral("NoSuchNib"), QLabel::staticMetaObject, &owner));
    // An empty function takes the registration away, and the same load that worked above now gives
    // null.
    ViewNibLoading::registerNib(QStringLiteral("QLabel"), {});
    QVERIFY(!ViewNibLoading::loadWithClass<QLabel>(&owner));
}

void tst_ViewTree::scrolling()
{
    QScrollArea area;
    auto* content = new QWidget;
    content->setFixedSize(100, 2000);
    // The scroll area takes ownership of the content.
    area.setWidget(content);
    area.resize(150, 200);
    area.show();
    QVERIFY(QTest::qWaitForWindowExposed(&area));
    // With a range of 0, top and bottom would be the same value and the checks below would prove
    // nothing.
    QVERIFY(area.verticalScrollBar()->maximum() > 0);
    ScrollViewScrolling::scrollToBottom(&area);
    QCOMPARE(area.verticalScrollBar()->value(), area.verticalScrollBar()->maximum());
    QVERIFY(content->y() < 0);
    ScrollViewScrolling::scrollToTop(&area);
    QCOMPARE(area.verticalScrollBar()->value(), 0);
    QCOMPARE(content->y(), 0);
}

void tst_ViewTree::spinner()
{
    QWidget window;
    auto* spinner = new QProgressBar(&window);
    spinner->hide();
    ProgressIndicatorActivation::activateProgressIndicator(spinner, true);
    QVERIFY(!spinner->isHidden());
    // Qt shows a progress bar as busy when its minimum and maximum are both 0; stopping has to
    // bring back a positive maximum.
    QCOMPARE(spinner->maximum(), 0); // busy
    ProgressIndicatorActivation::activateProgressIndicator(spinner, false);
    QVERIFY(spinner->isHidden());
    QVERIFY(spinner->maximum() > 0);
}

void tst_ViewTree::textFieldFocus()
{
    QWidget window;
    auto* field = new QLineEdit(&window);
    auto* combo = new QComboBox(&window);
    // An editable combo box has an inner line edit; without this call lineEdit() would be null.
    combo->setEditable(true);
    auto* button = new QPushButton(QStringLiteral("ok"), &window);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    field->setFocus();
    QVERIFY(ViewFocus::isTextFieldInFocus(field));
    QVERIFY(!ViewFocus::isTextFieldInFocus(combo));
    combo->lineEdit()->setFocus();
    QVERIFY(ViewFocus::isTextFieldInFocus(combo)); // its editor has the focus
    QVERIFY(!ViewFocus::isTextFieldInFocus(field));
    QVERIFY(!ViewFocus::isTextFieldInFocus(button));
    QVERIFY(!ViewFocus::isTextFieldInFocus(nullptr));
}

void tst_ViewTree::pointDistance()
{
    // A 3-4-5 triangle, so the expected distance is exact. The f suffix matches the float that is
    // returned.
    QCOMPARE(PointGeometry::distanceFrom(QPointF(0, 0), QPointF(3, 4)), 5.0f);
    QCOMPARE(PointGeometry::distanceFrom(QPointF(-1, -1), QPointF(-1, -1)), 0.0f);
}

QTEST_MAIN(tst_ViewTree)
#include "tst_ViewTree.moc"

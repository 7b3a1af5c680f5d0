/*
 * Builds a small fixed-width sheet with a title, one line of text and two buttons. Each button
 * leads to its own slot, and both slots end in close(), so the signal sent by okButt is the one
 * thing that tells the two answers apart.
 */
#include "HTMLEraseSheetWindowController.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

HTMLEraseSheetWindowController::HTMLEraseSheetWindowController(QWidget* window)
    : QuickHtmlSheet(window)
{
    setObjectName(QStringLiteral("HTMLEraseSheetWindowController"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 20, 24, 20);
    layout->setSpacing(14);
    layout->addWidget(styledLabel("quickhtmlpage_erase_title", 107));
    layout->addWidget(styledLabel("quickhtmlpage_erase_line", 109));
    // The row is made without a parent; addLayout below hands it to the sheet's layout, which then
    // owns it.
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    auto* cancel = styledButton("quickhtmlpage_erase_cancel", 98);
    auto* ok = styledButton("quickhtmlpage_erase_ok", 97);
    buttons->addWidget(cancel);
    buttons->addWidget(ok);
    layout->addLayout(buttons);
    connect(cancel, &QAbstractButton::clicked, this, &HTMLEraseSheetWindowController::cancelButt);
    connect(ok, &QAbstractButton::clicked, this, &HTMLEraseSheetWindowController::okButt);
    setFixedWidth(440);
}

void HTMLEraseSheetWindowController::cancelButt()
{
    close();
}

void HTMLEraseSheetWindowController::okButt()
{
    emit didConfirmErasment();
    close();
}

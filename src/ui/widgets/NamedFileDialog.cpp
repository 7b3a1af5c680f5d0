#include "NamedFileDialog.h"

#include <QAbstractButton>
#include <QDialogButtonBox>
#include <QFileDialog>

namespace NamedFileDialog {

void open(QFileDialog* dialog, const QString& name, std::function<void(const QString&)> chosen,
          std::function<void()> cancelled)
{
    dialog->setObjectName(name);
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowModality(Qt::WindowModal);
    QObject::connect(dialog, &QFileDialog::fileSelected, dialog,
                     [chosen = std::move(chosen)](const QString& path) { chosen(path); });
    if (cancelled)
        QObject::connect(dialog, &QDialog::rejected, dialog, std::move(cancelled));
    dialog->open();
    // Named once built.
    if (auto* buttons = dialog->findChild<QDialogButtonBox*>()) {
        for (QAbstractButton* button : buttons->buttons()) {
            const bool accepts = buttons->buttonRole(button) == QDialogButtonBox::AcceptRole;
            button->setObjectName(name + (accepts ? QStringLiteral("Accept") : QStringLiteral("Reject")));
        }
    }
}

} // namespace NamedFileDialog

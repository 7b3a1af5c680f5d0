#include "ImageFileChooser.h"

#include "core/Strings.h"
#include "ui/widgets/NamedFileDialog.h"

#include <QFileDialog>

QString chooseImageFile(QWidget* parent)
{
    return QFileDialog::getOpenFileName(
        parent, Strings::text(QStringLiteral("ImageEdition_ChooseFile")), NamedFileDialog::startFolder(),
        QStringLiteral("%1 (*.jpg *.jpeg *.png *.gif *.tiff *.JPG *.JPEG *.PNG *.GIF *.TIFF)")
            .arg(Strings::text(QStringLiteral("ImageEdition_ImageFiles"))));
}

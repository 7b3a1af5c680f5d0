/*
 * Asks for one existing picture file; the filter lists each extension in both cases, for file
 * systems where case matters.
 */
#include "ImageFileChooser.h"

#include "core/Strings.h"
#include "ui/widgets/NamedFileDialog.h"

QString chooseImageFile(QWidget* parent)
{
    return NamedFileDialog::chooseExistingFile(
        parent, Strings::text(QStringLiteral("ImageEdition_ChooseFile")),
        QStringLiteral("%1 (*.jpg *.jpeg *.png *.gif *.tiff *.JPG *.JPEG *.PNG *.GIF *.TIFF)")
            .arg(Strings::text(QStringLiteral("ImageEdition_ImageFiles"))));
}

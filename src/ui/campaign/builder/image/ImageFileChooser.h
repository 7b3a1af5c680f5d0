#pragma once

#include <QString>

class QWidget;

// The image file a person picks on this computer for an image of the message (the
// picture formats the editors take); empty when the chooser is cancelled.
QString chooseImageFile(QWidget* parent);

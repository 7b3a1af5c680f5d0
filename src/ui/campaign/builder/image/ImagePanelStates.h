#pragma once

#include <QList>
#include <QString>

// The rows of the image panel by its interface state (0 to 12), and the moves between
// states. The states come in four families of three: no image yet (1 to 3), an image
// that does not float (4 to 6), a floating image with margins (7 to 9) and an image of
// class "img_float" (10 to 12); within a family the second state opens the address
// entry and the third the map entry. State 0 shows nothing.
namespace ImagePanelStates {

enum class Row
{
    ImportTitle,
    ImportPhotoLibrary,
    ImportLocal,
    ImportURL,
    ImportMaps,
    URLEntry,
    MapEntry,
    ImageEdit,
    Proportion,
    Float,
    ExteriorMargin,
    Balise
};

constexpr int kStateCount = 13;

// The rows of a state, top to bottom; none for a state out of range.
QList<Row> rows(int state);
// The first state of the state's family (0 for 0 and any state out of range).
int familyBase(int state);
// Whether the state's family lays the float row out with its "none" button (10 to 12).
bool floatRowHasNone(int state);

// The address row: opens the address entry (closing the map entry), or closes it.
int toggleAddressEntry(int state);
// The map row: opens the map entry (closing the address entry), or closes it.
int toggleMapEntry(int state);
// The map entry's cancel button: closes it; any other state stays.
int cancelMapEntry(int state);
// The state after an image is loaded or imported: 10 for a floating image whose class
// is exactly "img_float", 7 for another floating one, 4 otherwise.
int imageState(bool isFloat, const QString& className);
// Whether a class marks a floating image: it contains "float" in any letter case.
bool isFloatClass(const QString& className);

} // namespace ImagePanelStates

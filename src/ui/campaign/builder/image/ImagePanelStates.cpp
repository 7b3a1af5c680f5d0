/*
 * Derives the image panel's rows and state moves by arithmetic on the state number, keeping
 * nothing itself. A state is its family's base (1, 4, 7 or 10) plus a variant: 0 plain, 1 address
 * entry, 2 map entry. State 8, for instance, is base 7 with the address entry open.
 */
#include "ImagePanelStates.h"

namespace ImagePanelStates {

namespace {

QList<Row> importRows()
{
    return {Row::ImportPhotoLibrary, Row::ImportLocal, Row::ImportURL, Row::ImportMaps};
}

// The family's rows with the address entry before the map row, or the map entry last.
QList<Row> withEntry(QList<Row> rows, int variant)
{
    // The insertion relies on the map row being last, as importRows leaves it.
    if (variant == 1)
        rows.insert(rows.size() - 1, Row::URLEntry);
    else if (variant == 2)
        rows.append(Row::MapEntry);
    return rows;
}

} // namespace

QList<Row> rows(int state)
{
    if (state <= 0 || state >= kStateCount)
        return {};
    const int variant = (state - 1) % 3;
    switch (familyBase(state)) {
    case 1:
        return withEntry(QList<Row>{Row::ImportTitle} + importRows(), variant);
    case 4:
        return withEntry(QList<Row>{Row::ImageEdit, Row::Balise} + importRows(), variant);
    case 7:
        return withEntry(QList<Row>{Row::ImageEdit, Row::Proportion, Row::Float, Row::ExteriorMargin, Row::Balise} +
                             importRows(),
                         variant);
    default:
        return withEntry(QList<Row>{Row::ImageEdit, Row::Proportion, Row::Float, Row::Balise} + importRows(), variant);
    }
}

int familyBase(int state)
{
    if (state <= 0 || state >= kStateCount)
        return 0;
    // Takes the variant off: for 9, (9 - 1) % 3 is 2, which leaves 7.
    return state - (state - 1) % 3;
}

bool floatRowHasNone(int state)
{
    return familyBase(state) == 10;
}

int toggleAddressEntry(int state)
{
    if (state <= 0 || state >= kStateCount)
        return 1;
    const int base = familyBase(state);
    // State 5 closes to 4, while 4 and 6 both go to 5, so the map entry closes as the address
    // entry opens.
    return state == base + 1 ? base : base + 1;
}

int toggleMapEntry(int state)
{
    if (state <= 0 || state >= kStateCount)
        return 1;
    const int base = familyBase(state);
    return state == base + 2 ? base : base + 2;
}

int cancelMapEntry(int state)
{
    const int base = familyBase(state);
    // State 12 goes back to 10, while 11 stays 11.
    return base != 0 && state == base + 2 ? base : state;
}

bool isFloatClass(const QString& className)
{
    return className.contains(QStringLiteral("float"), Qt::CaseInsensitive);
}

int imageState(bool isFloat, const QString& className)
{
    if (!isFloat)
        return 4;
    // The comparison is exact and case-sensitive: "img_float left" or "IMG_FLOAT" gives 7, though
    // isFloatClass accepts both.
    return className == u"img_float" ? 10 : 7;
}

} // namespace ImagePanelStates

// The program's four pictures, drawn as code.
#pragma once
#include "tools/imagegen/bitmap.h"

// temp.kvx, drawn at (30, 16): the name and what the program is.
Bitmap TitlePicture();
// thermo.kvx, drawn at (530, 5): the glass whose column the program fills.
Bitmap ThermometerPicture();
// batt.kvx, drawn at (230, 120) before a measurement on a low battery.
Bitmap BatteryPicture();
// kalvex.icn, drawn at (555, 55) in the About window.
Bitmap ProgramIconPicture();

// Where the program fills the thermometer's column, in the picture's own
// coordinates (x 553..556, y 21..153 on the screen).
constexpr int ColumnLeft = 23;
constexpr int ColumnRight = 26;
constexpr int ColumnTop = 16;
constexpr int ColumnBottom = 148;

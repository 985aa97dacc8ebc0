// The demo's data files, shared by the generator that makes them at build
// time and the demo that reads them: their names in the data folder, which
// the demo adds as drive D:, and the click mask's place on the picture.
#pragma once

#include <cstdint>

constexpr char kDemoDrive = 'D';
constexpr char kBackgroundFile[] = "background.jpg"; // JPEG, 640 x 480
constexpr char kBallFile[] = "ball.myp";             // chunk image with alpha
constexpr char kGemFile[] = "gem.myp";               // chunk image with alpha
constexpr char kGhostFile[] = "ghost.myp";           // chunk image with alpha, the soft sprite
constexpr char kHouseFile[] = "house.bmp";           // BMP, the picture under the click sprite
constexpr char kDoorMaskFile[] = "door.myp";         // chunk image: the click mask (alpha)
constexpr char kPanelFile[] = "panel.bmp";           // BMP, the image frame's picture
constexpr char kCursorFile[] = "cursor.myp";         // chunk image with alpha, handle at (0,0)

constexpr int32_t kHouseWidth = 160;
constexpr int32_t kHouseHeight = 120;
// The door of the house, where the click mask is opaque.
constexpr int32_t kDoorLeft = 66;
constexpr int32_t kDoorTop = 62;
constexpr int32_t kDoorRight = 94;
constexpr int32_t kDoorBottom = 120;
// The panel picture's border width on every side.
constexpr int32_t kPanelBorder = 8;

// The trainee record sheet "学生档案", drawn at fixed positions on any paint device.
#pragma once
#include <QString>

#include "frontdesk/club/trainees.h"

class QPaintDevice;

namespace frontdesk::club {

// The sheet's positions are in pixels of 96 dpi (a 380-pixel table, about
// 10 cm wide), scaled to the device.
inline constexpr double kTraineeSheetDpi = 96.0;

// The shop name with "美容美发学校", the heading "学生档案" underlined, a
// ruled table of ten rows (name, sex, age, entry date, subject, address,
// identity number, telephone, fee, remark) and the two signatures; one page.
void drawTraineeSheet(QPaintDevice& dev, const QString& shopName, const Trainee& t);

} // namespace frontdesk::club

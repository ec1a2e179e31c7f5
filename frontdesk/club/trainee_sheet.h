// The trainee record sheet "学生档案", drawn at fixed positions on any paint device.
#pragma once
#include <QString>

#include "frontdesk/club/trainees.h"

class QPaintDevice;

namespace frontdesk::club {

// The sheet's positions are in units of 1/96 inch with fonts of one unit per
// point (print::ticketLayout): a 380-unit table, about 10 cm wide.
inline constexpr double kTraineeSheetWidth = 400;

// The shop name with "美容美发学校", the heading "学生档案" underlined, a
// ruled table of ten rows (name, sex, age, entry date, subject, address,
// identity number, telephone, fee, remark) and the two signatures; one page.
void drawTraineeSheet(QPaintDevice& dev, const QString& shopName, const Trainee& t);

} // namespace frontdesk::club

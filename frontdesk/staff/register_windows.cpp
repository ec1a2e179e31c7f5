#include "frontdesk/core/globals.h"
#include "frontdesk/staff/Tfrm_cardsergoodsbegin.h"
#include "frontdesk/staff/Tfrm_employee.h"
#include "frontdesk/staff/Tfrm_section.h"
#include "frontdesk/staff/Tfrm_servergoods.h"
#include "frontdesk/staff/Tfrm_servername.h"
#include "frontdesk/staff/Tfrm_unit.h"

namespace frontdesk {
// The windows of this subsystem that the main window opens by name.
void registerStaffWindows() {
    windows().add("Tfrm_employee", [](QWidget* p) { return new Tfrm_employee(p); });
    windows().add("Tfrm_section", [](QWidget* p) { return new Tfrm_section(p); });
    windows().add("Tfrm_unit", [](QWidget* p) { return new Tfrm_unit(p); });
    windows().add("Tfrm_servername", [](QWidget* p) { return new Tfrm_servername(p); });
    windows().add("Tfrm_servergoods", [](QWidget* p) { return new Tfrm_servergoods(p); });
    windows().add("Tfrm_cardsergoodsbegin",
                  [](QWidget* p) { return new Tfrm_cardsergoodsbegin(p); });
}
} // namespace frontdesk

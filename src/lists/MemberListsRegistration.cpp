#include "lists/MemberListsRegistration.h"

#include "app/ZEVWAPP.h"
#include "lists/MITGLIEDSLISTE.h"

namespace zev::lists {

void RegisterMemberLists(app::ZEVWAPP& app, std::function<void(output::ReportRunContext&)> configure) {
  app.RegisterDialog(603, [configure](app::ZEVWAPP& a) -> fw::QD_WDIALOG* {
    return a.Open<MITGLIEDSLISTE>(configure);
  });
}

}  // namespace zev::lists

#include "data/JournalAppend.h"

namespace zev::data {

bool appendJournalRow(Ui& ui, xbase::WorkArea& journal) {
  constexpr int kAttempts = 4;
  for (int attempt = 1; attempt <= kAttempts; ++attempt) {
    if (journal.appendBlank().isOk()) return true;
    if (attempt == kAttempts) break;
    Answer a = ui.messageBox({"Netzfehler", "Kann Datensatz nicht an JOURNAL.DBF anhängen.", Buttons::RetryCancel,
                              MessageIcon::Exclamation, 0});
    if (a != Answer::Retry) return false;
  }
  ui.messageBox({"Abbruch", "Mehr als 3 Versuche !", Buttons::Ok, MessageIcon::Stop, 0});
  return false;
}

}  // namespace zev::data

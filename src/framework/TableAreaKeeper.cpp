#include "framework/TableAreaKeeper.h"

#include "xbase/Environment.h"

namespace zev::fw {

std::function<void()> TableAreaKeeper::keep(int nArea) {
  xbase::WorkArea* current = env_.current();
  xbase::WorkArea* area = nArea > 0 ? env_.area(nArea) : current;
  if (!area) return [] {};
  int number = area->number();
  int currentNumber = current ? current->number() : 0;
  int order = area->orderNumber();
  bool eof = area->eof();
  uint32_t recNo = area->recNo();
  return [this, area, number, currentNumber, order, eof, recNo] {
    // The area may have been closed (and its number given to another table)
    // while the messages were processed.
    if (env_.area(number) != area) return;
    if (area->orderNumber() != order) (void)area->setOrder(order);
    if (eof) {
      auto last = area->lastRec();
      (void)area->goTo(last ? *last + 1 : 0);
    } else if (area->eof() || area->recNo() != recNo) {
      (void)area->goTo(recNo);
    }
    if (currentNumber > 0 && env_.area(currentNumber)) env_.select(currentNumber);
  };
}

}  // namespace zev::fw

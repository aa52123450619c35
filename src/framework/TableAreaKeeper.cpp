#include "framework/TableAreaKeeper.h"

#include <memory>

#include "data/KeptPosition.h"
#include "xbase/Environment.h"

namespace zev::fw {

std::function<void()> TableAreaKeeper::keep(int nArea) {
  xbase::WorkArea* current = env_.current();
  xbase::WorkArea* area = nArea > 0 ? env_.area(nArea) : current;
  if (!area) return [] {};
  int number = area->number();
  int currentNumber = current ? current->number() : 0;
  auto kept = std::make_shared<data::KeptPosition>(*area);
  return [this, kept, number, currentNumber] {
    // The area may have been closed (and its number given to another table)
    // while the messages were processed.
    if (env_.area(number) != kept->area()) {
      kept->dismiss();
      return;
    }
    (void)kept->restoreIfMoved();
    kept->dismiss();
    if (currentNumber > 0 && env_.area(currentNumber)) env_.select(currentNumber);
  };
}

}  // namespace zev::fw

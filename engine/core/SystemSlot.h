#pragma once
// A small number for each system class, handed out the first time the class is named.
//
// A runtime keeps its systems by this number: finding one is an index, where a map by type
// would hash the class's name on every look-up (every collider that joins asks for physics).
#include <cstddef>

namespace engine {

class SystemSlot {
 public:
  template <typename T>
  static size_t Of() {
    static const size_t slot = Next();
    return slot;
  }

 private:
  static size_t Next();
};

}  // namespace engine

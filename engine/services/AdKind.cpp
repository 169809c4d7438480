/*
 * Names an advertisement kind in lower case, for text output.
 */
#include "engine/services/AdKind.h"

namespace engine {

const char* AdKindName(AdKind kind) {
  return kind == AdKind::Rewarded ? "rewarded" : "interstitial";
}

}  // namespace engine

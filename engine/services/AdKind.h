#pragma once
// The full-screen advertisement formats of the advertising facade.
namespace engine {

enum class AdKind {
  /// Shown between runs; it can only be closed.
  Interstitial,
  /// Watched for a reward; it ends either completed or skipped.
  Rewarded,
};

const char* AdKindName(AdKind kind);

}  // namespace engine

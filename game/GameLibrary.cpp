// Anchors the game library while its subsystems are being written; components register
// themselves from their own files.
namespace game {
int GameLibraryAnchor() {
  return 0;
}
}  // namespace game

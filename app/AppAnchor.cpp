// Keeps the program library non-empty while its parts are split over files.
namespace app {
int AppAnchor() { return 0; }
}  // namespace app

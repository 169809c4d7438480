#include "game/levels/LevelComplete.h"

// Including the header in the game library is what registers the component for scenes.

#include "game/ui/DeathMenu.h"

// The class is all in its header; this unit registers it with the scene loader.

#include "game/play/DownTutor.h"

// The class registers itself by name through its declaration.

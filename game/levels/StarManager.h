#pragma once
// The level map on the menu: each level's stars from its stored tally, and the locks of
// levels 2 to 9 lifted up to the stored level reached. Read once when the menu starts.
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"

namespace game {

class StarManager : public engine::Component {
  KESTREL_COMPONENT(StarManager)
 public:
  /// The star group of each level: three covers, elements 0 to 2.
  std::vector<engine::ObjectRef> Level1Stars;
  std::vector<engine::ObjectRef> Level2Stars;
  std::vector<engine::ObjectRef> Level3Stars;
  std::vector<engine::ObjectRef> Level4Stars;
  std::vector<engine::ObjectRef> Level5Stars;
  std::vector<engine::ObjectRef> Level6Stars;
  std::vector<engine::ObjectRef> Level7Stars;
  std::vector<engine::ObjectRef> Level8Stars;
  std::vector<engine::ObjectRef> Level9Stars;
  /// Shown over level 2 .. 9 while it is locked.
  engine::ObjectRef Level2Lock, Level3Lock, Level4Lock, Level5Lock, Level6Lock, Level7Lock,
      Level8Lock, Level9Lock;
  /// The unlocked look of level 2 .. 9.
  engine::ObjectRef Background2, Background3, Background4, Background5, Background6, Background7,
      Background8, Background9;

  void OnStart() override;

  static void Describe(engine::TypeBuilder<StarManager>& t) {
    t.Field("LevelReached", &StarManager::LevelReached)
        .Field("Coin1", &StarManager::Coin1)
        .Field("Coin2", &StarManager::Coin2)
        .Field("Coin3", &StarManager::Coin3)
        .Field("Coin4", &StarManager::Coin4)
        .Field("Coin5", &StarManager::Coin5)
        .Field("Coin6", &StarManager::Coin6)
        .Field("Coin7", &StarManager::Coin7)
        .Field("Coin8", &StarManager::Coin8)
        .Field("Coin9", &StarManager::Coin9)
        .Field("Level1Stars", &StarManager::Level1Stars)
        .Field("Level2Stars", &StarManager::Level2Stars)
        .Field("Level3Stars", &StarManager::Level3Stars)
        .Field("Level4Stars", &StarManager::Level4Stars)
        .Field("Level5Stars", &StarManager::Level5Stars)
        .Field("Level6Stars", &StarManager::Level6Stars)
        .Field("Level7Stars", &StarManager::Level7Stars)
        .Field("Level8Stars", &StarManager::Level8Stars)
        .Field("Level9Stars", &StarManager::Level9Stars)
        .Field("Level2Lock", &StarManager::Level2Lock)
        .Field("Level3Lock", &StarManager::Level3Lock)
        .Field("Level4Lock", &StarManager::Level4Lock)
        .Field("Level5Lock", &StarManager::Level5Lock)
        .Field("Level6Lock", &StarManager::Level6Lock)
        .Field("Level7Lock", &StarManager::Level7Lock)
        .Field("Level8Lock", &StarManager::Level8Lock)
        .Field("Level9Lock", &StarManager::Level9Lock)
        .Field("Background2", &StarManager::Background2)
        .Field("Background3", &StarManager::Background3)
        .Field("Background4", &StarManager::Background4)
        .Field("Background5", &StarManager::Background5)
        .Field("Background6", &StarManager::Background6)
        .Field("Background7", &StarManager::Background7)
        .Field("Background8", &StarManager::Background8)
        .Field("Background9", &StarManager::Background9);
  }

 private:
  /// The stored values as read at start.
  int32_t LevelReached = 0;
  int32_t Coin1 = 0, Coin2 = 0, Coin3 = 0, Coin4 = 0, Coin5 = 0, Coin6 = 0, Coin7 = 0, Coin8 = 0,
          Coin9 = 0;
};

}  // namespace game

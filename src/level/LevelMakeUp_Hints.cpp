// Hint markers on the target points of a step. The markers themselves
// (spawned from hintCircle through the object pool, removed per finished
// area) come with the hints' chapter; the level already calls these where
// the markers appear and go.
#include "engine/GameObject.h"
#include "level/LevelMakeUp.h"

namespace mk {

void LevelMakeUp::CreateHint(GameObject* go) { hintCircle = go; }

void LevelMakeUp::ShowHint() {}

void LevelMakeUp::HideHint(Transform* tf) { (void)tf; }

}  // namespace mk

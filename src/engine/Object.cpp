/*
 * Ties the life token to construction and destruction, so handles read null even if Kill was never
 * called.
 */
#include "engine/Object.h"

namespace mk {

Object::Object() : life_(std::make_shared<LifeToken>()) { life_->target = this; }

Object::~Object() { life_->Lose(); }

}  // namespace mk

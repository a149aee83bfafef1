#include "core/Util.h"

#include "platform/Services.h"

namespace mk {

bool Util::InternetConnection() { return Platform::Network().Reachability() != NetworkReachability::NotReachable; }

}  // namespace mk

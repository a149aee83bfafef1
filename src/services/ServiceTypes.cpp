/*
 * Registers the four service components under the names by which scene files refer to them;
 * renaming one here means changing the content that uses it.
 */
#include "services/ServiceTypes.h"

#include "engine/content/Describe.h"
#include "services/AppsflyerHelper.h"
#include "services/FirebaseManager.h"
#include "services/InAppReviewClient.h"
#include "services/NotificationManager.h"

namespace mk {

void RegisterServiceTypes() {
  RegisterComponent<FirebaseManager>("FirebaseManager");
  RegisterComponent<AppsflyerHelper>("AppsflyerHelper");
  RegisterComponent<NotificationManager>("NotificationManager");
  RegisterComponent<InAppReviewClient>("InAppReviewClient");
}

}  // namespace mk

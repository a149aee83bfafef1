#pragma once
// Asks the store for its in-app review dialog (the rate popup does, on five
// stars). Each request is its own routine with its own client; a failure
// at either step ends it quietly. The store's answers arrive on its thread
// and are handed to the main thread.
#include <memory>

#include "engine/Component.h"
#include "engine/Routine.h"
#include "engine/content/Fields.h"
#include "platform/InAppReview.h"

namespace mk {

class InAppReviewClient : public Component {
 public:
  std::shared_ptr<IReviewClient> reviewManager;  // the latest request's client
  int playReviewInfo = 0;                         // the running request's ticket; 0 when none

  // The handle tells whether that request still runs.
  RoutineHandle StartRequestReview();
  Routine RequestReview();

  static void Describe(Fields<InAppReviewClient>& f);
};

}  // namespace mk

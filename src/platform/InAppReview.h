#pragma once
// The store's in-app review flow (Google Play): a client asks for a review
// ticket, then launches the flow with it; the store decides whether its
// dialog shows. Callbacks arrive on the store library's thread. The desktop
// simulator shows a small test dialog, or none, as its settings say.
#include <functional>
#include <memory>

namespace mk {

class IReviewClient {
 public:
  virtual ~IReviewClient() = default;
  // `done` gets a ticket (> 0) and 0, or 0 and an error code.
  virtual void RequestReviewFlow(std::function<void(int ticket, int error)> done) = 0;
  // Runs when the flow is over, shown or not.
  virtual void LaunchReviewFlow(int ticket, std::function<void()> done) = 0;
};

class IInAppReview {
 public:
  virtual ~IInAppReview() = default;
  virtual std::unique_ptr<IReviewClient> CreateClient() = 0;
};

namespace Platform {
IInAppReview& InAppReview();
void SetInAppReview(std::unique_ptr<IInAppReview> impl);
}  // namespace Platform

}  // namespace mk

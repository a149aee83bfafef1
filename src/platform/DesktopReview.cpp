// The simulated store review: a request answers a ticket (or an error) after
// the settings' latency; launching shows the small test dialog, or nothing,
// as the settings' outcome says.
#include <memory>

#include "platform/InAppReview.h"
#include "platform/ServiceTrace.h"
#include "platform/detail/AdScreens.h"
#include "platform/detail/SimulatorHub.h"

namespace mk::detail {

namespace {

// What the Play review library answers when it has no store to ask.
constexpr int kApiNotAvailable = -1;

class DesktopReviewClient final : public IReviewClient {
 public:
  DesktopReviewClient(SimulatorHub& hub, std::shared_ptr<int> nextTicket) : hub_(hub), nextTicket_(std::move(nextTicket)) {}

  void RequestReviewFlow(std::function<void(int, int)> done) override {
    const SimulatorSettings& s = hub_.settings();
    const bool fails = s.reviewOutcome == "requestError";
    const int ticket = fails ? 0 : (*nextTicket_)++;
    hub_.After(s.reviewLatency, {}, [done = std::move(done), ticket, fails] {
      if (done) done(ticket, fails ? kApiNotAvailable : 0);
    });
  }

  void LaunchReviewFlow(int ticket, std::function<void()> done) override {
    const SimulatorSettings& s = hub_.settings();
    if (ticket <= 0 || s.reviewOutcome != "shown") {
      hub_.After(ticket > 0 ? s.reviewLatency : 0, {}, std::move(done));
      return;
    }
    auto finish = std::make_shared<std::function<void()>>();
    auto over = std::make_shared<bool>(false);
    *finish = [this, done = std::move(done), over] {
      if (*over) return;
      *over = true;
      hub_.screens().HideReview();
      hub_.After(0, {}, done);
    };
    hub_.After(s.reviewLatency, [this, finish] {
      hub_.screens().ShowReview([finish] { (*finish)(); });
      ServiceTrace::Review("shown");
    });
    if (!hub_.interactive()) hub_.After(s.reviewLatency + s.reviewDialogSeconds, [finish] { (*finish)(); });
  }

 private:
  SimulatorHub& hub_;
  std::shared_ptr<int> nextTicket_;
};

class DesktopReview final : public IInAppReview {
 public:
  explicit DesktopReview(SimulatorHub& hub) : hub_(hub) {}
  std::unique_ptr<IReviewClient> CreateClient() override {
    return std::make_unique<DesktopReviewClient>(hub_, nextTicket_);
  }

 private:
  SimulatorHub& hub_;
  std::shared_ptr<int> nextTicket_ = std::make_shared<int>(1);
};

}  // namespace

std::unique_ptr<IInAppReview> MakeDesktopReview(SimulatorHub& hub) { return std::make_unique<DesktopReview>(hub); }

}  // namespace mk::detail

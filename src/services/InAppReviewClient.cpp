/*
 * Runs a store review as one routine: make a client, ask for a ticket, launch the dialog with it
 * and wait until the flow ends. Each wait polls a shared flag that a callback, queued to the main
 * thread, sets.
 */
#include "services/InAppReviewClient.h"

#include "engine/MainThreadDispatcher.h"
#include "platform/ServiceTrace.h"

namespace mk {

void InAppReviewClient::Describe(Fields<InAppReviewClient>&) {}

RoutineHandle InAppReviewClient::StartRequestReview() { return StartRoutine(RequestReview()); }

Routine InAppReviewClient::RequestReview() {
  // The routine keeps its own client: a second request makes another.
  std::shared_ptr<IReviewClient> client(Platform::InAppReview().CreateClient());
  if (!client) co_return;
  reviewManager = client;
  ServiceTrace::Review("requested");
  struct Answer {
    bool done = false;
    int ticket = 0, error = 0;
  };
  // Shared with the callback, so an answer that arrives after the routine has gone still writes to
  // live memory.
  auto request = std::make_shared<Answer>();
  auto queue = MainThreadDispatcher::Queue();
  client->RequestReviewFlow([request, queue](int ticket, int error) {
    if (queue) queue->Enqueue([request, ticket, error] {
      request->ticket = ticket;
      request->error = error;
      request->done = true;
    });
  });
  // Named awaiters: a temporary one holding a shared_ptr is destroyed twice by GCC 12.
  const Answer* answer = request.get();
  WaitUntil answered{[answer] { return answer->done; }};
  co_await answered;
  // Only a positive ticket without an error leads to the dialog; otherwise the routine ends with
  // playReviewInfo untouched.
  if (request->error != 0 || request->ticket <= 0) {
    ServiceTrace::Review("done", "requestError");
    co_return;
  }
  playReviewInfo = request->ticket;
  auto launched = std::make_shared<bool>(false);
  client->LaunchReviewFlow(request->ticket, [launched, queue] {
    if (queue) queue->Enqueue([launched] { *launched = true; });
  });
  const bool* over = launched.get();
  WaitUntil finished{[over] { return *over; }};
  co_await finished;
  playReviewInfo = 0;
  ServiceTrace::Review("done");
}

}  // namespace mk

#pragma once
// The outside services' lines in the run's trace (--trace), each with the
// device's wall clock in UTC ("wall", ISO 8601 with milliseconds):
//   {"type":"ad","format":"interstitial","op":"show","placement":"…","network":"…","wall":"…"}
//   {"type":"analytics"|"attribution","name":"…","params":[["key",value],…],"wall":"…"}
//   {"type":"notification","op":"scheduled"|"cancelled","id":10001,…,"wall":"…"}
//   {"type":"review","op":"requested"|"shown"|"done",…,"wall":"…"}
// Costs nothing while the trace is off. Main thread.
#include <string>
#include <string_view>

namespace mk::ServiceTrace {

bool On();
// The device clock now, as the "wall" of the lines.
std::string Wall();

void Ad(std::string_view format, std::string_view op, std::string_view placement, std::string_view network);
// `params` is the encoded JSON list of [name, value] pairs.
void Event(std::string_view type, std::string_view name, std::string_view params, std::string_view wall);
void Notification(std::string_view op, int id, std::string_view title, std::string_view text,
                  std::string_view fireTime);
void Review(std::string_view op, std::string_view detail = {});

}  // namespace mk::ServiceTrace

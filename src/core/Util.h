#pragma once
// Static helpers: the connectivity check (skeleton animation helpers join
// these once the skeleton runtime is in).
namespace mk {

class Util {
 public:
  // True when the platform reports any network (carrier or local); no host is contacted.
  static bool InternetConnection();
};

}  // namespace mk

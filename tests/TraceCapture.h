#pragma once
// Opens the trace into a fresh folder of its own for one test and reads the
// lines back as JSON.
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "engine/Trace.h"

namespace mk::test {

class TraceCapture {
 public:
  TraceCapture() : file_(dir_.File("trace.jsonl")) { Trace::Open(file_); }
  ~TraceCapture() { Trace::Close(); }
  TraceCapture(const TraceCapture&) = delete;
  TraceCapture& operator=(const TraceCapture&) = delete;

  const std::string& file() const { return file_; }
  // Every line so far; a line that is not JSON fails the test.
  std::vector<nlohmann::json> Lines() const {
    std::vector<nlohmann::json> out;
    std::ifstream in(file_);
    for (std::string line; std::getline(in, line);) out.push_back(nlohmann::json::parse(line));
    return out;
  }
  // Lines of one type.
  std::vector<nlohmann::json> OfType(const std::string& type) const {
    std::vector<nlohmann::json> out;
    for (auto& l : Lines())
      if (l.value("type", "") == type) out.push_back(l);
    return out;
  }

 private:
  TempDir dir_;
  std::string file_;
};

}  // namespace mk::test

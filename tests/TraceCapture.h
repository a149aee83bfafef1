#pragma once
// Opens the trace into a fresh folder of its own for one test and reads the
// lines back as JSON.
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/Trace.h"

namespace mk::test {

class TraceCapture {
 public:
  TraceCapture() {
    char name[] = "/tmp/makeover-trace-XXXXXX";
    dir_ = ::mkdtemp(name);
    file_ = (dir_ / "trace.jsonl").string();
    Trace::Open(file_);
  }
  ~TraceCapture() {
    Trace::Close();
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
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
  std::filesystem::path dir_;
  std::string file_;
};

}  // namespace mk::test

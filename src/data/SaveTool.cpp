#include "data/SaveTool.h"

#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "data/nrbf/SaveFile.h"
#include "data/nrbf/SaveJson.h"
#include "engine/AtomicFile.h"

namespace mk {

int RunSaveDump(const std::string& file) {
  std::string error;
  auto bytes = ReadFileBytes(file, &error);
  if (!bytes) {
    std::fprintf(stderr, "makeover save dump: %s\n", error.c_str());
    return 1;
  }
  auto graph = nrbf::ReadGameData(*bytes);
  if (!graph) {
    std::fprintf(stderr, "makeover save dump: %s: %s\n", file.c_str(), graph.error().message.c_str());
    return 1;
  }
  std::printf("%s\n", nrbf::GameDataToJson(graph.value()).dump(2).c_str());
  return 0;
}

int RunSaveWrite(const std::string& jsonFile, const std::string& gdFile) {
  std::ifstream in(jsonFile, std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "makeover save write: cannot open %s\n", jsonFile.c_str());
    return 1;
  }
  std::ostringstream text;
  text << in.rdbuf();
  nlohmann::json j;
  try {
    j = nlohmann::json::parse(text.str());
  } catch (const nlohmann::json::parse_error& e) {
    std::fprintf(stderr, "makeover save write: %s: broken JSON at byte %zu: %s\n", jsonFile.c_str(), e.byte, e.what());
    return 1;
  } catch (const nlohmann::json::exception& e) {
    std::fprintf(stderr, "makeover save write: %s: broken JSON: %s\n", jsonFile.c_str(), e.what());
    return 1;
  }
  auto graph = nrbf::GameDataFromJson(j);
  if (!graph) {
    std::fprintf(stderr, "makeover save write: %s: %s\n", jsonFile.c_str(), graph.error().message.c_str());
    return 1;
  }
  std::vector<uint8_t> bytes = nrbf::WriteGameData(graph.value());
  if (auto err = WriteFileAtomic(gdFile, bytes)) {
    std::fprintf(stderr, "makeover save write: %s\n", err->c_str());
    return 1;
  }
  return 0;
}

}  // namespace mk

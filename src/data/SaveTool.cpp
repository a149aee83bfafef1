/*
 * Converts a save between its binary form and JSON, one function for each direction. Both run as a
 * chain of read, decode, encode and emit, and the first step that fails prints one line to stderr
 * and ends the run. Writing touches the target only after the whole JSON has been parsed and
 * converted, so bad input leaves an existing save as it was.
 */
#include "data/SaveTool.h"

#include <cstdio>
#include <nlohmann/json.hpp>

#include "data/SaveFile.h"
#include "data/SaveJson.h"
#include "engine/AtomicFile.h"
#include "engine/FileIo.h"

namespace mk {

int RunSaveDump(const std::string& file) {
  auto bytes = ReadFile(file);
  if (!bytes) {
    std::fprintf(stderr, "makeover save dump: %s\n", bytes.error().Message().c_str());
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
  auto text = ReadTextFile(jsonFile);
  if (!text) {
    std::fprintf(stderr, "makeover save write: %s\n", text.error().Message().c_str());
    return 1;
  }
  nlohmann::json j;
  // parse_error derives from json::exception, so its handler must come first; it is the one that
  // carries a byte position.
  try {
    j = nlohmann::json::parse(*text);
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

// makeover save dump FILE / save write FILE.json FILE.gd.
#include <cstdio>
#include <nlohmann/json.hpp>

#include "Run.h"
#include "data/SaveFile.h"
#include "data/SaveJson.h"
#include "engine/AtomicFile.h"
#include "engine/FileIo.h"

namespace mk::app {

// Decodes the save's bytes into an object graph and prints it as JSON indented by two spaces. The
// JSON goes to stdout and errors to stderr, so redirected output never mixes the two.
int SaveDump(const std::string& file) {
  auto bytes = ReadFile(file);
  if (!bytes) {
    std::fprintf(stderr, "makeover save dump: %s\n", bytes.error().Message().c_str());
    return 1;
  }
  auto graph = nrbf::ReadGameData(*bytes);
  if (!graph) {
    // The decoder is given only bytes, so the file name is added here.
    std::fprintf(stderr, "makeover save dump: %s: %s\n", file.c_str(), graph.error().message.c_str());
    return 1;
  }
  std::printf("%s\n", nrbf::GameDataToJson(graph.value()).dump(2).c_str());
  return 0;
}

int SaveWrite(const std::string& jsonFile, const std::string& gdFile) {
  auto text = ReadTextFile(jsonFile);
  if (!text) {
    std::fprintf(stderr, "makeover save write: %s\n", text.error().Message().c_str());
    return 1;
  }
  auto graph = nrbf::GameDataFromJsonText(*text);
  if (!graph) {
    std::fprintf(stderr, "makeover save write: %s: %s\n", jsonFile.c_str(), graph.error().message.c_str());
    return 1;
  }
  // A value returned here is the error text. The JSON has parsed by now, so malformed input never
  // reaches gdFile.
  if (auto err = WriteFileAtomic(gdFile, nrbf::WriteGameData(graph.value()))) {
    std::fprintf(stderr, "makeover save write: %s\n", err->c_str());
    return 1;
  }
  return 0;
}

}  // namespace mk::app
